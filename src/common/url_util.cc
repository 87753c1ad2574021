#include "common/url_util.h"

#include "common/ascii.h"
#include "common/openable_extensions.h"
#include "include/cef_parser.h"

namespace {

constexpr size_t kMaxHttpUrlBytes = 8192;
constexpr size_t kMaxFileUrlBytes = 32768;
constexpr size_t kMaxOriginUrlBytes = 2048;

// Parses |url| (UTF-8) with the runtime's URL parser.
bool ParseUrl(std::string_view url, CefURLParts& parts) {
  return CefParseURL(CefString(std::string(url)), parts);
}

std::string Part(const cef_string_t& part) { return CefString(&part).ToString(); }

}  // namespace

bool IsHttpUrl(std::string_view url) {
  if (url.size() > kMaxHttpUrlBytes) return false;
  const std::string prefix = AsciiLower(url.substr(0, 8));
  return prefix.starts_with("http://") || prefix.starts_with("https://");
}

bool IsExternallyOpenableUrl(std::string_view url) {
  if (IsHttpUrl(url)) return true;
  if (url.size() <= 6 || url.size() > kMaxFileUrlBytes || !url.starts_with("file://")) {
    return false;
  }
  CefURLParts parts;
  if (!ParseUrl(url, parts)) return false;
  const std::string path = AsciiLower(Part(parts.path));
  for (std::string_view extension : kOpenableExtensions) {
    if (path.ends_with(extension)) return true;
  }
  return false;
}

std::string NormalizeOrigin(std::string_view url) {
  if (!IsHttpUrl(url) || url.size() > kMaxOriginUrlBytes) return {};
  CefURLParts parts;
  if (!ParseUrl(url, parts)) return {};
  const std::string scheme = AsciiLower(Part(parts.scheme));
  const std::string host = AsciiLower(Part(parts.host));
  const std::string port = Part(parts.port);
  if ((scheme != "http" && scheme != "https") || host.empty()) return {};
  std::string origin = scheme + "://" + host;
  if (!port.empty()) origin += ":" + port;
  return origin;
}
