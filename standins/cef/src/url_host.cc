/*
 * Turns the host of an authority-based URL into canonical form, handing IPv6 literals, IPv4 forms
 * and non-ASCII names to the other url_canon functions. CanonicalizeHost is the only function
 * exported; the rest are helpers for it.
 */
#include <windows.h>

#include <string>

#include "include/internal/cef_string.h"
#include "url_canon.h"

namespace url_canon {
namespace {

int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;
}

// A '%' not followed by two hex digits is copied as written, so "a%zz" stays "a%zz".
std::string PercentDecode(std::string_view text) {
  std::string decoded;
  for (size_t i = 0; i < text.size(); ++i) {
    if (text[i] == '%' && i + 2 < text.size() && HexDigit(text[i + 1]) >= 0 &&
        HexDigit(text[i + 2]) >= 0) {
      decoded += static_cast<char>(HexDigit(text[i + 1]) * 16 + HexDigit(text[i + 2]));
      i += 2;
    } else {
      decoded += text[i];
    }
  }
  return decoded;
}

bool IsAscii(std::string_view text) {
  for (char c : text) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

bool IsForbiddenHostChar(char ch) {
  const auto c = static_cast<unsigned char>(ch);
  if (c <= 0x20 || c == 0x7F) return true;
  return std::string_view("#%/:<>?@[\\]^|").find(ch) != std::string_view::npos;
}

}  // namespace

bool CanonicalizeHost(std::string_view host, bool allow_empty, std::string& out) {
  if (host.empty()) return allow_empty;
  if (host.front() == '[') {
    if (host.size() < 2 || host.back() != ']') return false;
    return CanonicalizeIPv6(host.substr(1, host.size() - 2), out);
  }
  // Decoding comes first, so an escaped character is checked like a literal one: "%41" ends up as
  // "a", and "%2F" is refused as a forbidden '/'.
  const std::string decoded = PercentDecode(host);
  std::string ascii;
  if (IsAscii(decoded)) {
    ascii = decoded;
  } else if (!IdnaToAscii(decoded, ascii)) {
    return false;
  }
  // Refused even when allow_empty is set: only a host that was empty as written may be empty.
  if (ascii.empty()) return false;
  for (char& c : ascii) {
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (IsForbiddenHostChar(c)) return false;
  }
  // A name whose last part is a number but not a valid address fails here instead of being kept as
  // a name.
  switch (CanonicalizeIPv4(ascii, out)) {
    case IPv4Result::kAddress:
      return true;
    case IPv4Result::kInvalid:
      return false;
    case IPv4Result::kNotAnAddress:
      break;
  }
  out += ascii;
  return true;
}

}  // namespace url_canon
