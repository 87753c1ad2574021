#ifndef TAVRIN_COMMON_HTML_UTIL_H_
#define TAVRIN_COMMON_HTML_UTIL_H_

#include <string>
#include <string_view>

// Replaces " & ' < > by character references; every other byte is copied, so
// UTF-8 passes through whole. Every outside value goes through this before it
// enters a page the browser builds.
std::string EscapeHtml(std::string_view text);

// The page as a "data:text/html;base64," URL, its Base64 percent-encoded.
std::string HtmlToDataUrl(std::string_view html);

#endif  // TAVRIN_COMMON_HTML_UTIL_H_
