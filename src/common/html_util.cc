/*
 * Escapes text for pages the browser builds, and packs a whole page into a Base64 data URL.
 */
#include "common/html_util.h"

#include "include/cef_parser.h"

std::string EscapeHtml(std::string_view text) {
  std::string escaped;
  // Reserves the unescaped size; each special byte grows the string further.
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '"':
        escaped += "&quot;";
        break;
      case '&':
        escaped += "&amp;";
        break;
      case '\'':
        escaped += "&#39;";
        break;
      case '<':
        escaped += "&lt;";
        break;
      case '>':
        escaped += "&gt;";
        break;
      default:
        escaped += c;
    }
  }
  return escaped;
}

std::string HtmlToDataUrl(std::string_view html) {
  const CefString base64 = CefBase64Encode(html.data(), html.size());
  // Base64 output can hold +, / and =, so it is percent-encoded before it goes into the URL.
  return "data:text/html;base64," + CefURIEncode(base64, false).ToString();
}
