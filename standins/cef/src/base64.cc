/*
 * Encodes bytes as standard padded Base64: each three input bytes become four characters, and null
 * or empty input gives an empty string.
 */
#include <cstdint>
#include <string>

#include "include/cef_parser.h"

CefString CefBase64Encode(const void* data, size_t data_size) {
  static constexpr char kAlphabet[] =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  if (data == nullptr || data_size == 0) return CefString();
  const auto* bytes = static_cast<const uint8_t*>(data);
  std::string encoded;
  encoded.reserve((data_size + 2) / 3 * 4);
  for (size_t i = 0; i < data_size; i += 3) {
    // The last group may hold one or two bytes. For example, 0x4D 0x61 gives the group 0x4D6100,
    // which yields "TWE=", with '=' filling the place of each missing byte.
    const size_t available = data_size - i < 3 ? data_size - i : 3;
    uint32_t group = uint32_t{bytes[i]} << 16;
    if (available > 1) group |= uint32_t{bytes[i + 1]} << 8;
    if (available > 2) group |= bytes[i + 2];
    encoded += kAlphabet[(group >> 18) & 0x3F];
    encoded += kAlphabet[(group >> 12) & 0x3F];
    encoded += available > 1 ? kAlphabet[(group >> 6) & 0x3F] : '=';
    encoded += available > 2 ? kAlphabet[group & 0x3F] : '=';
  }
  return CefString(encoded);
}
