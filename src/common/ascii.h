#ifndef TAVRIN_COMMON_ASCII_H_
#define TAVRIN_COMMON_ASCII_H_

#include <string>
#include <string_view>

// Lower-cases A to Z only; every other byte, UTF-8 included, stays.
inline std::string AsciiLower(std::string_view text) {
  std::string lower(text);
  for (char& c : lower) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
  }
  return lower;
}

#endif  // TAVRIN_COMMON_ASCII_H_
