/*
 * Implements CefParseURL: the input is trimmed, split at its scheme, and canonicalised by one of
 * three paths, for file URLs, for the schemes with a default port (http, https, ws, wss, ftp),
 * which always have an authority, and for every other scheme, whose rest is kept as an opaque
 * path. Each path fills a CanonicalUrl whose fields hold already escaped text, and Spec joins them
 * into the full URL. Query and fragment are cut off before authority and path are read, so
 * characters in them never affect the host.
 */
#include <string>
#include <string_view>

#include "include/cef_parser.h"
#include "url_canon.h"

namespace {

using url_canon::EscapeSet;

struct CanonicalUrl {
  std::string scheme;
  std::string username;
  std::string password;
  std::string host;
  std::string port;
  std::string path;
  std::string query;
  std::string fragment;
  bool has_authority = false;
  bool has_query = false;
  bool has_fragment = false;
};

bool IsAsciiAlpha(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z'); }
bool IsAsciiDigit(char c) { return c >= '0' && c <= '9'; }
bool IsSlash(char c) { return c == '/' || c == '\\'; }
char ToLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

// Leading and trailing controls and spaces go, and tabs and line breaks go
// from everywhere, so a URL pasted across lines still parses.
std::string CleanInput(std::string_view input) {
  while (!input.empty() && static_cast<unsigned char>(input.front()) <= 0x20) {
    input.remove_prefix(1);
  }
  while (!input.empty() && static_cast<unsigned char>(input.back()) <= 0x20) {
    input.remove_suffix(1);
  }
  std::string cleaned;
  for (char c : input) {
    if (c != '\t' && c != '\r' && c != '\n') cleaned += c;
  }
  return cleaned;
}

// The default port of a scheme with an authority, 0 for "file" (which has no
// port), -1 for a scheme without an authority.
int DefaultPort(std::string_view scheme) {
  if (scheme == "http" || scheme == "ws") return 80;
  if (scheme == "https" || scheme == "wss") return 443;
  if (scheme == "ftp") return 21;
  if (scheme == "file") return 0;
  return -1;
}

// "C:", "c|", optionally followed by a separator: a Windows drive.
bool StartsWithDrive(std::string_view text) {
  if (text.size() < 2 || !IsAsciiAlpha(text[0]) || (text[1] != ':' && text[1] != '|')) {
    return false;
  }
  // A drive must stand alone or be followed by a separator, so "c:foo" has the scheme "c" rather
  // than a drive.
  return text.size() == 2 || std::string_view("/\\?#").find(text[2]) != std::string_view::npos;
}

// Splits |input| into scheme and the rest after the colon. A local path such
// as "C:\x" or "\\server\share" stands for a file URL, as on Windows it does.
bool SplitScheme(std::string_view input, std::string& scheme, std::string_view& rest) {
  // The whole input, drive or leading slashes included, is kept as the rest for CanonicalizeFile.
  if (StartsWithDrive(input) || (input.size() >= 2 && IsSlash(input[0]) && IsSlash(input[1]))) {
    scheme = "file";
    rest = input;
    return true;
  }
  const size_t colon = input.find(':');
  // A scheme needs a leading letter before the colon; a colon at 0 or a non-letter first means no
  // scheme and the parse fails.
  if (colon == std::string_view::npos || colon == 0 || !IsAsciiAlpha(input[0])) return false;
  for (char c : input.substr(0, colon)) {
    if (!IsAsciiAlpha(c) && !IsAsciiDigit(c) && c != '+' && c != '-' && c != '.') return false;
    scheme += ToLower(c);
  }
  rest = input.substr(colon + 1);
  return true;
}

// Splits off "?query" and "#fragment" (escaped) and returns what precedes them.
std::string_view SplitQueryAndFragment(std::string_view rest, EscapeSet query_set,
                                       CanonicalUrl& url) {
  // The fragment is split off first, so a '?' inside it stays in the fragment: "a#b?c" has no
  // query.
  const size_t hash = rest.find('#');
  if (hash != std::string_view::npos) {
    url.has_fragment = true;
    url_canon::AppendEscaped(rest.substr(hash + 1), EscapeSet::kFragment, url.fragment);
    rest = rest.substr(0, hash);
  }
  const size_t question = rest.find('?');
  if (question != std::string_view::npos) {
    url.has_query = true;
    url_canon::AppendEscaped(rest.substr(question + 1), query_set, url.query);
    rest = rest.substr(0, question);
  }
  return rest;
}

bool CanonicalizePort(std::string_view text, int default_port, std::string& out) {
  if (text.empty()) return true;  // "host:" names no port
  long value = 0;
  for (char c : text) {
    if (!IsAsciiDigit(c)) return false;
    value = value * 10 + (c - '0');
    // Checked per digit, so a long digit string is refused before it can overflow.
    if (value > 65535) return false;
  }
  if (value != default_port) out = std::to_string(value);
  return true;
}

// [user[:password]@]host[:port], the userinfo ending at the last '@'.
bool CanonicalizeAuthority(std::string_view authority, int default_port, CanonicalUrl& url) {
  // Searching from the end lets '@' appear in the userinfo, where it is escaped: "a@b@host" has
  // the user "a%40b".
  const size_t at = authority.rfind('@');
  if (at != std::string_view::npos) {
    const std::string_view userinfo = authority.substr(0, at);
    const size_t colon = userinfo.find(':');
    url_canon::AppendEscaped(userinfo.substr(0, colon), EscapeSet::kUserinfo, url.username);
    if (colon != std::string_view::npos) {
      url_canon::AppendEscaped(userinfo.substr(colon + 1), EscapeSet::kUserinfo, url.password);
    }
    authority = authority.substr(at + 1);
  }
  // The port colon is the last one outside an IPv6 literal's brackets.
  const size_t bracket = authority.rfind(']');
  const size_t colon = authority.rfind(':');
  std::string_view host = authority;
  // For "[::1]:8080" the last ':' is after ']' and splits off the port; for "[::1]" it lies inside
  // the brackets and is left alone.
  if (colon != std::string_view::npos && (bracket == std::string_view::npos || colon > bracket)) {
    host = authority.substr(0, colon);
    if (!CanonicalizePort(authority.substr(colon + 1), default_port, url.port)) return false;
  }
  // A standard URL must have a host; an empty one fails, unlike in a file URL.
  return url_canon::CanonicalizeHost(host, /*allow_empty=*/false, url.host);
}

bool CanonicalizeStandard(std::string_view rest, int default_port, CanonicalUrl& url) {
  url.has_authority = true;
  rest = SplitQueryAndFragment(rest, EscapeSet::kSpecialQuery, url);
  while (!rest.empty() && IsSlash(rest.front())) rest.remove_prefix(1);
  const size_t authority_end = rest.find_first_of("/\\");
  if (!CanonicalizeAuthority(rest.substr(0, authority_end), default_port, url)) return false;
  const std::string_view path =
      authority_end == std::string_view::npos ? std::string_view() : rest.substr(authority_end);
  url_canon::AppendCanonicalPath(path, url.path);
  return true;
}

// The path of a file URL; a drive letter is written "/C:" and ".." never
// climbs above it.
void CanonicalizeFilePath(std::string_view path, CanonicalUrl& url) {
  std::string_view after_slashes = path;
  while (!after_slashes.empty() && IsSlash(after_slashes.front())) after_slashes.remove_prefix(1);
  if (StartsWithDrive(after_slashes)) {
    url.path += '/';
    // The drive letter is upper-cased and its separator always written as ':', so "c|" becomes
    // "/C:".
    url.path += static_cast<char>(ToLower(after_slashes[0]) - 'a' + 'A');
    url.path += ':';
    // Only the two drive characters are consumed; slashes before them were dropped above.
    path = after_slashes.substr(2);
  }
  url_canon::AppendCanonicalPath(path, url.path);
}

bool CanonicalizeFile(std::string_view rest, CanonicalUrl& url) {
  url.has_authority = true;
  rest = SplitQueryAndFragment(rest, EscapeSet::kSpecialQuery, url);
  size_t slashes = 0;
  while (slashes < rest.size() && IsSlash(rest[slashes])) ++slashes;
  if (slashes < 2 || StartsWithDrive(rest.substr(slashes))) {
    CanonicalizeFilePath(rest, url);
    return true;
  }
  rest.remove_prefix(2);
  const size_t host_end = rest.find_first_of("/\\");
  if (!url_canon::CanonicalizeHost(rest.substr(0, host_end), /*allow_empty=*/true, url.host)) {
    return false;
  }
  if (url.host == "localhost") url.host.clear();
  CanonicalizeFilePath(host_end == std::string_view::npos ? "" : rest.substr(host_end), url);
  return true;
}

// A scheme without an authority keeps its path almost verbatim.
void CanonicalizeOpaque(std::string_view rest, CanonicalUrl& url) {
  // Schemes without an authority use the query set without the apostrophe.
  rest = SplitQueryAndFragment(rest, EscapeSet::kQuery, url);
  url_canon::AppendEscaped(rest, EscapeSet::kOpaquePath, url.path);
}

bool Canonicalize(std::string_view input, CanonicalUrl& url) {
  std::string_view rest;
  if (!SplitScheme(input, url.scheme, rest)) return false;
  const int default_port = DefaultPort(url.scheme);
  // file is tested before the port check because its default port is 0.
  if (url.scheme == "file") return CanonicalizeFile(rest, url);
  if (default_port > 0) return CanonicalizeStandard(rest, default_port, url);
  // Every other scheme, with default port -1, such as "mailto:a@b", gets an opaque path and no
  // authority.
  CanonicalizeOpaque(rest, url);
  return true;
}

std::string HostAndPort(const CanonicalUrl& url) {
  return url.port.empty() ? url.host : url.host + ":" + url.port;
}

std::string Spec(const CanonicalUrl& url) {
  std::string spec = url.scheme + ":";
  if (url.has_authority) {
    spec += "//";
    // Userinfo is written only when a user or password is present; a password alone gives ":pw@".
    if (!url.username.empty() || !url.password.empty()) {
      spec += url.username;
      if (!url.password.empty()) spec += ":" + url.password;
      spec += '@';
    }
    spec += HostAndPort(url);
  }
  spec += url.path;
  if (url.has_query) spec += "?" + url.query;
  if (url.has_fragment) spec += "#" + url.fragment;
  return spec;
}

}  // namespace

bool CefParseURL(const CefString& url, CefURLParts& parts) {
  CanonicalUrl canonical;
  if (!Canonicalize(CleanInput(url.ToString()), canonical)) return false;
  CefString(&parts.spec) = Spec(canonical);
  CefString(&parts.scheme) = canonical.scheme;
  CefString(&parts.username) = canonical.username;
  CefString(&parts.password) = canonical.password;
  CefString(&parts.host) = canonical.host;
  CefString(&parts.port) = canonical.port;
  CefString(&parts.path) = canonical.path;
  CefString(&parts.query) = canonical.query;
  CefString(&parts.fragment) = canonical.fragment;
  const bool has_origin = canonical.has_authority && canonical.scheme != "file";
  CefString(&parts.origin) =
      has_origin ? canonical.scheme + "://" + HostAndPort(canonical) + "/" : std::string();
  return true;
}
