/*
 * Decodes by first dropping every trailing '=', then adding 6 bits per character and giving out a
 * byte whenever 8 or more bits are held.
 */
#include "src/base64_decode.h"

#include <cstdint>

std::optional<std::string> Base64Decode(std::string_view text) {
  while (!text.empty() && text.back() == '=') text.remove_suffix(1);
  // A last group of one character holds only 6 bits and cannot finish a byte, so it is refused.
  // Groups of 2 or 3 characters give 1 or 2 bytes, and their leftover low bits are dropped
  // unchecked.
  if (text.size() % 4 == 1) return std::nullopt;
  std::string bytes;
  bytes.reserve(text.size() * 3 / 4);
  uint32_t group = 0;
  int bits = 0;
  for (const char c : text) {
    int value = -1;
    if (c >= 'A' && c <= 'Z') value = c - 'A';
    if (c >= 'a' && c <= 'z') value = c - 'a' + 26;
    if (c >= '0' && c <= '9') value = c - '0' + 52;
    if (c == '+') value = 62;
    if (c == '/') value = 63;
    // Any character outside the alphabet fails the whole decode, including an '=' that is not at
    // the end.
    if (value < 0) return std::nullopt;
    // Older bits fall off the top of the 32-bit group; only the low bits still waiting are ever
    // read.
    group = (group << 6) | static_cast<uint32_t>(value);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      bytes += static_cast<char>((group >> bits) & 0xFF);
    }
  }
  return bytes;
}
