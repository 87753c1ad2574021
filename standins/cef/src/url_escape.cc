/*
 * Percent-encodes a URL component byte by byte: control bytes, DEL and every byte of a multi-byte
 * UTF-8 sequence are always escaped, and each EscapeSet adds its own printable characters, so "a
 * b?" in the path set becomes "a%20b%3F".
 */
#include "url_canon.h"

namespace url_canon {
namespace {

bool NeedsEscape(unsigned char c, EscapeSet set) {
  if (c < 0x20 || c >= 0x7F) return true;
  std::string_view extra;
  switch (set) {
    case EscapeSet::kUserinfo:
      extra = " \"#<>?`{}/:;=@[\\]^|";
      break;
    case EscapeSet::kPath:
      extra = " \"#<>?^`{}";
      break;
    case EscapeSet::kQuery:
      extra = " \"#<>";
      break;
    case EscapeSet::kSpecialQuery:
      extra = " \"#<>'";
      break;
    case EscapeSet::kFragment:
      extra = " \"<>`";
      break;
    case EscapeSet::kOpaquePath:
      // The opaque path adds nothing, leaving only the controls and non-ASCII bytes escaped.
      break;
  }
  return extra.find(static_cast<char>(c)) != std::string_view::npos;
}

}  // namespace

void AppendEscaped(std::string_view text, EscapeSet set, std::string& out) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  for (char ch : text) {
    const auto c = static_cast<unsigned char>(ch);
    if (NeedsEscape(c, set)) {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0xF];
    } else {
      out += ch;
    }
  }
}

}  // namespace url_canon
