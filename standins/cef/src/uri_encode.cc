/*
 * Percent-encodes the UTF-8 bytes of a string, keeping ASCII letters, digits and -_.!~*'() as they
 * are, and with use_plus turning a space into '+'; for example "a b/é" gives "a+b%2F%C3%A9".
 */
#include <string>
#include <string_view>

#include "include/cef_parser.h"

CefString CefURIEncode(const CefString& text, bool use_plus) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  static constexpr std::string_view kUnreserved = "-_.!~*'()";
  std::string encoded;
  for (char ch : text.ToString()) {
    const auto c = static_cast<unsigned char>(ch);
    const bool alphanumeric =
        (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (alphanumeric || kUnreserved.find(ch) != std::string_view::npos) {
      encoded += ch;
    } else if (c == ' ' && use_plus) {
      encoded += '+';
    } else {
      encoded += '%';
      encoded += kHex[c >> 4];
      encoded += kHex[c & 0xF];
    }
  }
  return CefString(encoded);
}
