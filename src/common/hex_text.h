#ifndef TAVRIN_COMMON_HEX_TEXT_H_
#define TAVRIN_COMMON_HEX_TEXT_H_

#include <cstddef>
#include <string>

// Bytes as lowercase hexadecimal, high nibble first.
std::string LowerHex(const unsigned char* bytes, size_t count);

#endif  // TAVRIN_COMMON_HEX_TEXT_H_
