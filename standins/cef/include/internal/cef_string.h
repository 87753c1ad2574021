#ifndef CEF_INCLUDE_INTERNAL_CEF_STRING_H_
#define CEF_INCLUDE_INTERNAL_CEF_STRING_H_

#include <cstddef>
#include <string>
#include <string_view>

// The runtime's strings are UTF-16. A cef_string_t is a plain record that
// CEF's C structures (such as cef_settings_t) embed; CefString owns one or
// refers to one that lives elsewhere.
typedef struct _cef_string_utf16_t {
  char16_t* str;
  size_t length;
  void (*dtor)(char16_t* str);
} cef_string_utf16_t;
typedef cef_string_utf16_t cef_string_t;

extern "C" {
// Sets |output| to |src_len| units of |src|. With |copy| 0 the output refers
// to |src| without owning it. Returns 1 on success.
int cef_string_set(const char16_t* src, size_t src_len, cef_string_t* output, int copy);
// Frees what |str| owns and empties it.
void cef_string_clear(cef_string_t* str);
}

namespace cef_internal {
// Conversions replace each ill-formed sequence or unpaired surrogate with
// U+FFFD, as Chromium's converters do.
std::u16string Utf8ToUtf16(std::string_view utf8);
std::string Utf16ToUtf8(std::u16string_view utf16);
}  // namespace cef_internal

class CefString {
 public:
  using char_type = char16_t;
  using struct_type = cef_string_t;

  CefString() = default;
  CefString(const CefString& other);
  CefString(const std::string& utf8);
  CefString(const char* utf8);
  CefString(const std::wstring& utf16);
  CefString(const wchar_t* utf16);
  CefString(const std::u16string& utf16);
  CefString(const char16_t* utf16);
  // Copies the referenced structure's text.
  CefString(const struct_type* src);
  // Refers to |src| without owning it: assignments write into it. The
  // structure must outlive this object.
  CefString(struct_type* src) : string_(src) {}
  ~CefString();

  CefString& operator=(const CefString& other);
  CefString& operator=(const std::string& utf8);
  CefString& operator=(const char* utf8);
  CefString& operator=(const std::wstring& utf16);
  CefString& operator=(const wchar_t* utf16);
  CefString& operator=(const std::u16string& utf16);
  CefString& operator=(const char16_t* utf16);

  const char16_t* c_str() const;
  size_t length() const { return string_ ? string_->length : 0; }
  size_t size() const { return length(); }
  bool empty() const { return length() == 0; }
  void clear();
  int compare(const CefString& other) const;

  std::string ToString() const;
  std::wstring ToWString() const;
  std::u16string ToString16() const;
  std::u16string_view view() const;

  bool FromString(const std::string& utf8);
  bool FromWString(const std::wstring& utf16);
  bool FromString16(const std::u16string& utf16);

  operator std::string() const { return ToString(); }
  operator std::wstring() const { return ToWString(); }
  operator std::u16string() const { return ToString16(); }

  const struct_type* GetStruct() const { return string_; }
  struct_type* GetWritableStruct();

  friend bool operator==(const CefString& a, const CefString& b) { return a.compare(b) == 0; }
  friend bool operator<(const CefString& a, const CefString& b) { return a.compare(b) < 0; }

 private:
  void Set(std::u16string_view text);

  struct_type* string_ = nullptr;
  bool owner_ = false;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_STRING_H_
