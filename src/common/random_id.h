#ifndef TAVRIN_COMMON_RANDOM_ID_H_
#define TAVRIN_COMMON_RANDOM_ID_H_

#include <string>

// 16 bytes from the system's random generator as 32 lower-case hexadecimal
// digits; empty when the generator fails.
std::string RandomHexId();

#endif  // TAVRIN_COMMON_RANDOM_ID_H_
