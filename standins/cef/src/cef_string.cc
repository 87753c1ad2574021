/*
 * Implements CefString and the C string functions on top of cef_string_t, which is a UTF-16
 * pointer with a length and an optional destructor. Setters always copy the text into the wrapped
 * structure, and they allocate and own one when none is wrapped. Copied text is freed with
 * delete[] through FreeOwnedText. cef_string_set can instead borrow the caller's buffer. The UTF-8
 * conversions replace ill-formed input with U+FFFD instead of failing. The wstring conversions
 * reinterpret wchar_t as char16_t, which relies on wchar_t being 16 bits, as on Windows.
 */
#include "include/internal/cef_string.h"

#include <cstring>

namespace {

void FreeOwnedText(char16_t* str) { delete[] str; }

constexpr char32_t kReplacement = 0xFFFD;

// Writes one code point as 1 to 4 bytes; for example, U+20AC takes the three-byte form E2 82 AC.
void AppendUtf8(char32_t cp, std::string& out) {
  if (cp < 0x80) {
    out += static_cast<char>(cp);
  } else if (cp < 0x800) {
    out += static_cast<char>(0xC0 | (cp >> 6));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else if (cp < 0x10000) {
    out += static_cast<char>(0xE0 | (cp >> 12));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (cp >> 18));
    out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (cp & 0x3F));
  }
}

// Code points above U+FFFF become a surrogate pair. For example, U+1F600 minus 0x10000 is 0xF600,
// which gives 0xD83D and 0xDE00.
void AppendUtf16(char32_t cp, std::u16string& out) {
  if (cp < 0x10000) {
    out += static_cast<char16_t>(cp);
  } else {
    cp -= 0x10000;
    out += static_cast<char16_t>(0xD800 + (cp >> 10));
    out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
  }
}

}  // namespace

namespace cef_internal {

// Decodes well-formed UTF-8 (Unicode's table of well-formed byte sequences);
// each maximal ill-formed subpart becomes one U+FFFD.
std::u16string Utf8ToUtf16(std::string_view utf8) {
  std::u16string out;
  // UTF-16 never needs more units than the UTF-8 input has bytes, so one reservation covers the
  // whole output.
  out.reserve(utf8.size());
  const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
  const size_t n = utf8.size();
  size_t i = 0;
  while (i < n) {
    const unsigned char lead = s[i];
    if (lead < 0x80) {
      out += static_cast<char16_t>(lead);
      ++i;
      continue;
    }
    int extra = 0;
    char32_t cp = 0;
    unsigned char lo = 0x80, hi = 0xBF;
    // C0, C1 and F5 to FF never start a sequence. lo and hi narrow the first continuation byte to
    // shut out overlong forms (E0, F0), surrogates (ED) and values past U+10FFFF (F4).
    if (lead >= 0xC2 && lead <= 0xDF) {
      extra = 1;
      cp = lead & 0x1F;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      extra = 2;
      cp = lead & 0x0F;
      if (lead == 0xE0) lo = 0xA0;
      if (lead == 0xED) hi = 0x9F;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      extra = 3;
      cp = lead & 0x07;
      if (lead == 0xF0) lo = 0x90;
      if (lead == 0xF4) hi = 0x8F;
    } else {
      out += static_cast<char16_t>(kReplacement);
      ++i;
      continue;
    }
    size_t j = i + 1;
    bool ok = true;
    for (int k = 0; k < extra; ++k, ++j) {
      const unsigned char lower = k == 0 ? lo : 0x80;
      const unsigned char upper = k == 0 ? hi : 0xBF;
      // At the first byte out of range, or at the end of input, the sequence stops before that
      // byte, and the byte is read again as a new lead. For example, E2 82 41 yields one U+FFFD
      // and then 'A'.
      if (j >= n || s[j] < lower || s[j] > upper) {
        ok = false;
        break;
      }
      cp = (cp << 6) | (s[j] & 0x3F);
    }
    AppendUtf16(ok ? cp : kReplacement, out);
    i = j;
  }
  return out;
}

std::string Utf16ToUtf8(std::u16string_view utf16) {
  std::string out;
  out.reserve(utf16.size());
  for (size_t i = 0; i < utf16.size(); ++i) {
    // A high surrogate followed by a low one combines into one code point, and any other surrogate
    // unit becomes U+FFFD. For example, D83D DE00 gives U+1F600, which is written as four bytes.
    char32_t cp = utf16[i];
    if (cp >= 0xD800 && cp <= 0xDBFF && i + 1 < utf16.size() && utf16[i + 1] >= 0xDC00 &&
        utf16[i + 1] <= 0xDFFF) {
      cp = 0x10000 + ((cp - 0xD800) << 10) + (utf16[i + 1] - 0xDC00);
      ++i;
    } else if (cp >= 0xD800 && cp <= 0xDFFF) {
      cp = kReplacement;
    }
    AppendUtf8(cp, out);
  }
  return out;
}

}  // namespace cef_internal

// |output| is cleared first, freeing anything it owned, and a null or empty |src| leaves it empty
// but still succeeds. With |copy|, the text is duplicated with a null terminator and later freed
// by FreeOwnedText. Without it, |output| borrows |src|, which must outlive it.
extern "C" int cef_string_set(const char16_t* src, size_t src_len, cef_string_t* output, int copy) {
  if (!output) return 0;
  cef_string_clear(output);
  if (!src || src_len == 0) return 1;
  if (copy) {
    auto* text = new char16_t[src_len + 1];
    std::memcpy(text, src, src_len * sizeof(char16_t));
    text[src_len] = 0;
    output->str = text;
    output->dtor = &FreeOwnedText;
  } else {
    output->str = const_cast<char16_t*>(src);
    output->dtor = nullptr;
  }
  output->length = src_len;
  return 1;
}

extern "C" void cef_string_clear(cef_string_t* str) {
  if (!str) return;
  // Only text with a destructor is freed; borrowed text is simply forgotten.
  if (str->dtor && str->str) str->dtor(str->str);
  str->str = nullptr;
  str->length = 0;
  str->dtor = nullptr;
}

CefString::CefString(const CefString& other) { Set(other.view()); }
CefString::CefString(const std::string& utf8) { FromString(utf8); }
// A null pointer gives an empty string here and in the other pointer overloads.
CefString::CefString(const char* utf8) { FromString(utf8 ? std::string(utf8) : std::string()); }
CefString::CefString(const std::wstring& utf16) { FromWString(utf16); }
CefString::CefString(const wchar_t* utf16) {
  FromWString(utf16 ? std::wstring(utf16) : std::wstring());
}
CefString::CefString(const std::u16string& utf16) { Set(utf16); }
CefString::CefString(const char16_t* utf16) { Set(utf16 ? std::u16string_view(utf16) : u""); }
// A null structure, or one without text, leaves the string empty.
CefString::CefString(const struct_type* src) {
  if (src && src->str) Set(std::u16string_view(src->str, src->length));
}

// Only a structure allocated by GetWritableStruct is freed; a wrapped one is left to its owner.
CefString::~CefString() {
  if (owner_) {
    cef_string_clear(string_);
    delete string_;
  }
}

CefString& CefString::operator=(const CefString& other) {
  if (this != &other) Set(other.view());
  return *this;
}
CefString& CefString::operator=(const std::string& utf8) {
  FromString(utf8);
  return *this;
}
CefString& CefString::operator=(const char* utf8) {
  FromString(utf8 ? std::string(utf8) : std::string());
  return *this;
}
CefString& CefString::operator=(const std::wstring& utf16) {
  FromWString(utf16);
  return *this;
}
CefString& CefString::operator=(const wchar_t* utf16) {
  FromWString(utf16 ? std::wstring(utf16) : std::wstring());
  return *this;
}
CefString& CefString::operator=(const std::u16string& utf16) {
  Set(utf16);
  return *this;
}
CefString& CefString::operator=(const char16_t* utf16) {
  Set(utf16 ? std::u16string_view(utf16) : u"");
  return *this;
}

// Never returns null: with no structure or no text, it gives an empty literal.
const char16_t* CefString::c_str() const { return string_ && string_->str ? string_->str : u""; }

void CefString::clear() {
  if (string_) cef_string_clear(string_);
}

int CefString::compare(const CefString& other) const { return view().compare(other.view()); }

std::string CefString::ToString() const { return cef_internal::Utf16ToUtf8(view()); }

std::wstring CefString::ToWString() const {
  const auto text = view();
  return std::wstring(reinterpret_cast<const wchar_t*>(text.data()), text.size());
}

std::u16string CefString::ToString16() const { return std::u16string(view()); }

std::u16string_view CefString::view() const {
  return string_ && string_->str ? std::u16string_view(string_->str, string_->length)
                                 : std::u16string_view();
}

bool CefString::FromString(const std::string& utf8) {
  Set(cef_internal::Utf8ToUtf16(utf8));
  return true;
}

bool CefString::FromWString(const std::wstring& utf16) {
  Set(std::u16string_view(reinterpret_cast<const char16_t*>(utf16.data()), utf16.size()));
  return true;
}

bool CefString::FromString16(const std::u16string& utf16) {
  Set(utf16);
  return true;
}

// On the first write, allocates a zeroed structure and marks this string as its owner.
CefString::struct_type* CefString::GetWritableStruct() {
  if (!string_) {
    string_ = new struct_type{};
    owner_ = true;
  }
  return string_;
}

void CefString::Set(std::u16string_view text) {
  // Copy first: |text| may point into the structure that is about to change.
  const std::u16string copy(text);
  cef_string_set(copy.data(), copy.size(), GetWritableStruct(), 1);
}
