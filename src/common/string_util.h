#ifndef TAVRIN_COMMON_STRING_UTIL_H_
#define TAVRIN_COMMON_STRING_UTIL_H_

#include <string>
#include <string_view>

// Strict conversions between UTF-8 and UTF-16: ill-formed input gives an empty
// result, never a partial one.
std::wstring Utf8ToWide(std::string_view utf8);
std::string WideToUtf8(std::wstring_view wide);

#endif  // TAVRIN_COMMON_STRING_UTIL_H_
