/*
 * Turns a redirect's Location value into an absolute canonical URL. An absolute reference is only
 * canonicalized. Any other reference is rebuilt on the base URL's scheme, user info, host and
 * port, then its path, query or fragment is joined in the way its first character calls for. The
 * joined text goes through CefParseURL, so a result that does not parse becomes empty.
 */
#include "src/url_resolve.h"

#include <string_view>

#include "include/cef_parser.h"

namespace cef_internal {

namespace {

bool IsAsciiLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }

// A scheme is a letter followed by letters, digits, "+", "-" or ".", then
// ":".
bool HasScheme(std::string_view text) {
  if (text.empty() || !IsAsciiLetter(text[0])) return false;
  for (size_t i = 1; i < text.size(); ++i) {
    const char c = text[i];
    // A colon ends the scheme: "https:x" yields true, while "a/b:c" stops at '/' and yields false.
    if (c == ':') return true;
    if (!IsAsciiLetter(c) && !(c >= '0' && c <= '9') && c != '+' && c != '-' && c != '.') {
      return false;
    }
  }
  // Text made only of scheme characters, with no colon, is a relative path such as "page2".
  return false;
}

bool IsSlash(char c) { return c == '/' || c == '\\'; }

// CefParseURL's spec is its canonical form. Parse failure gives the empty string, which callers
// pass on as "no valid URL".
std::string Canonical(const std::string& url) {
  CefURLParts parts;
  if (!CefParseURL(url, parts)) return {};
  return CefString(&parts.spec).ToString();
}

}  // namespace

std::string ResolveRedirectLocation(const std::string& base, const std::string& location) {
  // Blanks and controls around the value mean nothing, as in a URL.
  const size_t first = location.find_first_not_of(" \t\r\n");
  if (first == std::string::npos) return {};
  const std::string_view reference =
      std::string_view(location).substr(first, location.find_last_not_of(" \t\r\n") - first + 1);
  if (HasScheme(reference)) return Canonical(std::string(reference));

  CefURLParts parts;
  if (!CefParseURL(base, parts)) return {};
  const std::string scheme = CefString(&parts.scheme).ToString();
  if (reference.size() >= 2 && IsSlash(reference[0]) && IsSlash(reference[1])) {
    return Canonical(scheme + ":" + std::string(reference));
  }
  std::string authority = scheme + "://";
  const std::string username = CefString(&parts.username).ToString();
  const std::string password = CefString(&parts.password).ToString();
  if (!username.empty() || !password.empty()) {
    authority += username + (password.empty() ? "" : ":" + password) + "@";
  }
  authority += CefString(&parts.host).ToString();
  const std::string port = CefString(&parts.port).ToString();
  if (!port.empty()) authority += ":" + port;

  const std::string path = CefString(&parts.path).ToString();
  const std::string query = CefString(&parts.query).ToString();
  // An absolute path keeps the base's authority and drops its path and query.
  if (IsSlash(reference[0])) return Canonical(authority + std::string(reference));
  // A bare query replaces the base's query and keeps its path.
  if (reference[0] == '?') return Canonical(authority + path + std::string(reference));
  if (reference[0] == '#') {
    return Canonical(authority + path + (query.empty() ? "" : "?" + query) +
                     std::string(reference));
  }
  // A relative path replaces the last segment of the base's path.
  return Canonical(authority + path.substr(0, path.rfind('/') + 1) + std::string(reference));
}

}  // namespace cef_internal
