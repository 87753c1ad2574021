#ifndef TAVRIN_COMMON_URL_UTIL_H_
#define TAVRIN_COMMON_URL_UTIL_H_

#include <string>
#include <string_view>

// True for a text of at most 8192 bytes that begins with http:// or https://
// in any case. The rest is not examined.
bool IsHttpUrl(std::string_view url);

// True for an http(s) URL, or a file URL ("file://" in that case, at most
// 32768 bytes) whose path ends with a type the browser opens itself.
bool IsExternallyOpenableUrl(std::string_view url);

// "scheme://host[:port]" in lower case for an http(s) URL of at most 2048
// bytes, the port only when it is not the scheme's default; empty otherwise.
std::string NormalizeOrigin(std::string_view url);

#endif  // TAVRIN_COMMON_URL_UTIL_H_
