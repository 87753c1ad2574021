#ifndef TAVRIN_LOCAL_AI_RANDOM_HEX_H_
#define TAVRIN_LOCAL_AI_RANDOM_HEX_H_

#include <cstddef>
#include <string>

// `count` bytes from the system's preferred random generator; false when it
// fails.
bool RandomBytes(void* out, size_t count);

// `count` random bytes as lowercase hexadecimal, high nibble first; empty
// when the generator fails.
std::string RandomHex(size_t count);

#endif  // TAVRIN_LOCAL_AI_RANDOM_HEX_H_
