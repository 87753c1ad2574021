// International host names to ASCII with non-transitional processing, as
// Chromium does: the system's IDNA conversion maps case and compatibility
// forms, but it is transitional and would turn "ß" into "ss" and "ς" into
// "σ". Those deviation characters are kept here, and each label that is not
// ASCII is written as "xn--" Punycode.

#include <windows.h>

#include <string>
#include <vector>

#include "include/internal/cef_string.h"
#include "url_canon.h"

namespace url_canon {
namespace {

// The deviation characters that transitional mapping would change; they are kept out of the
// system's mapping.
constexpr char32_t kSharpS = 0x00DF;
constexpr char32_t kCapitalSharpS = 0x1E9E;
constexpr char32_t kFinalSigma = 0x03C2;

// The ASCII full stop and three Unicode full-stop forms all end a label, and each is written as
// '.'.
bool IsLabelSeparator(char32_t c) { return c == '.' || c == 0x3002 || c == 0xFF0E || c == 0xFF61; }

// Joins UTF-16 surrogate pairs, so D83D DE00 becomes 0x1F600; an unpaired surrogate is kept as its
// own code point.
std::u32string ToCodePoints(std::u16string_view text) {
  std::u32string points;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    }
    points.push_back(c);
  }
  return points;
}

std::wstring ToUtf16(std::u32string_view points) {
  std::wstring text;
  for (char32_t c : points) {
    if (c >= 0x10000) {
      text.push_back(static_cast<wchar_t>(0xD800 + ((c - 0x10000) >> 10)));
      text.push_back(static_cast<wchar_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
    } else {
      text.push_back(static_cast<wchar_t>(c));
    }
  }
  return text;
}

// The system's mapping of a piece of a label without deviation characters:
// to ASCII and back to Unicode.
bool MapPiece(std::u32string_view piece, std::u32string& mapped) {
  std::wstring source = ToUtf16(piece);
  for (wchar_t& c : source) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  const int source_length = static_cast<int>(source.size());
  // Each system call is made twice, first with no buffer to learn the length, then to fill a
  // buffer of exactly that size; a zero length or a mismatch is a failure.
  const int ascii_length = IdnToAscii(0, source.data(), source_length, nullptr, 0);
  if (ascii_length <= 0) return false;
  std::wstring ascii(static_cast<size_t>(ascii_length), L'\0');
  if (IdnToAscii(0, source.data(), source_length, ascii.data(), ascii_length) != ascii_length) {
    return false;
  }
  // Converting back to Unicode yields the mapped form of the piece itself rather than its
  // Punycode.
  const int unicode_length = IdnToUnicode(0, ascii.data(), ascii_length, nullptr, 0);
  if (unicode_length <= 0) return false;
  std::wstring unicode(static_cast<size_t>(unicode_length), L'\0');
  if (IdnToUnicode(0, ascii.data(), ascii_length, unicode.data(), unicode_length) !=
      unicode_length) {
    return false;
  }
  mapped += ToCodePoints(
      std::u16string_view(reinterpret_cast<const char16_t*>(unicode.data()), unicode.size()));
  return true;
}

// One label mapped, its deviation characters kept.
bool MapLabel(std::u32string_view label, std::u32string& mapped) {
  size_t start = 0;
  // The loop runs one past the end so the last piece is flushed; e.g. "Straße" maps "Stra", keeps
  // ß, then maps "e".
  for (size_t i = 0; i <= label.size(); ++i) {
    const bool end = i == label.size();
    const char32_t c = end ? 0 : label[i];
    if (!end && c != kSharpS && c != kCapitalSharpS && c != kFinalSigma) continue;
    if (i > start && !MapPiece(label.substr(start, i - start), mapped)) return false;
    // Capital sharp s is kept as small ß; ß and final sigma are kept unchanged.
    if (!end) mapped.push_back(c == kCapitalSharpS ? kSharpS : c);
    start = i + 1;
  }
  return true;
}

// RFC 3492.
char EncodeDigit(unsigned digit) {
  return static_cast<char>(digit < 26 ? 'a' + digit : '0' + (digit - 26));
}

// Bias adaptation with the RFC 3492 parameters base 36, tmin 1, tmax 26, skew 38 and damp 700; 455
// is ((base - tmin) * tmax) / 2.
unsigned Adapt(unsigned delta, unsigned points, bool first) {
  delta = first ? delta / 700 : delta / 2;
  delta += delta / points;
  unsigned k = 0;
  while (delta > ((36 - 1) * 26) / 2) {
    delta /= 36 - 1;
    k += 36;
  }
  return k + (36 * delta) / (delta + 38);
}

bool Punycode(std::u32string_view input, std::string& out) {
  // Basic code points are copied first, in order, then a '-' if there were any; every other code
  // point is encoded, smallest first, as a delta of insertion states. For "bücher": "bcher", '-',
  // delta (252 - 128) * 6 = 744, plus 1 for the 'b' before ü gives 745, written as "kva".
  unsigned basic = 0;
  for (char32_t c : input) {
    if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++basic;
    }
  }
  unsigned handled = basic;
  if (basic > 0) out.push_back('-');
  unsigned n = 128;
  unsigned delta = 0;
  unsigned bias = 72;
  while (handled < input.size()) {
    char32_t next = 0x110000;
    for (char32_t c : input) {
      if (c >= n && c < next) next = c;
    }
    // A delta beyond 2^31 - 1 makes the label refused rather than overflow.
    const unsigned long long grown =
        delta + static_cast<unsigned long long>(next - n) * (handled + 1);
    if (grown > 0x7FFFFFFF) return false;
    delta = static_cast<unsigned>(grown);
    n = next;
    for (char32_t c : input) {
      if (c < n && ++delta > 0x7FFFFFFF) return false;
      if (c != n) continue;
      unsigned q = delta;
      for (unsigned k = 36;; k += 36) {
        // The threshold t is clamped to 1..26 around the current bias.
        const unsigned t = k <= bias ? 1 : (k >= bias + 26 ? 26 : k - bias);
        if (q < t) break;
        out.push_back(EncodeDigit(t + (q - t) % (36 - t)));
        q = (q - t) / (36 - t);
      }
      out.push_back(EncodeDigit(q));
      bias = Adapt(delta, handled + 1, handled == basic);
      delta = 0;
      ++handled;
    }
    ++delta;
    ++n;
  }
  return true;
}

}  // namespace

bool IdnaToAscii(std::string_view utf8, std::string& ascii) {
  const std::u16string unicode = cef_internal::Utf8ToUtf16(utf8);
  // Invalid UTF-8 shows up as U+FFFD after conversion, so a name that contains U+FFFD itself is
  // refused too.
  if (unicode.find(u'\uFFFD') != std::u16string::npos) return false;  // not UTF-8
  const std::u32string points = ToCodePoints(unicode);
  ascii.clear();
  size_t start = 0;
  for (size_t i = 0; i <= points.size(); ++i) {
    if (i < points.size() && !IsLabelSeparator(points[i])) continue;
    std::u32string label;
    // An empty label, as between two separators, writes nothing but keeps its dot.
    if (i > start && !MapLabel(std::u32string_view(points).substr(start, i - start), label)) {
      return false;
    }
    bool is_ascii = true;
    for (char32_t c : label) is_ascii = is_ascii && c < 0x80;
    if (is_ascii) {
      for (char32_t c : label) ascii.push_back(static_cast<char>(c));
    } else {
      // A label still holding non-ASCII after mapping is written as "xn--" plus its Punycode, e.g.
      // "bücher" as "xn--bcher-kva".
      ascii += "xn--";
      if (!Punycode(label, ascii)) return false;
    }
    // Every separator form becomes '.', and no dot follows the last label.
    if (i < points.size()) ascii.push_back('.');
    start = i + 1;
  }
  return true;
}

}  // namespace url_canon
