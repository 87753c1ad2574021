#include "src/proxy_setting.h"

#include "include/cef_parser.h"

namespace cef_internal {

namespace {

// Only the characters of |text| are lowered, so |prefix| must be passed in lower case.
bool StartsWithNoCase(std::string_view text, std::string_view prefix) {
  if (text.size() < prefix.size()) return false;
  for (size_t i = 0; i < prefix.size(); ++i) {
    char c = text[i];
    if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    if (c != prefix[i]) return false;
  }
  return true;
}

}  // namespace

ProxySetting ParseProxySwitch(const std::optional<std::string>& value) {
  if (!value) return {};
  ProxySetting invalid{ProxySetting::Kind::kInvalid, {}};
  std::string_view text = *value;
  if (text == "direct://") return {ProxySetting::Kind::kDirect, {}};
  if (StartsWithNoCase(text, "http://")) text.remove_prefix(7);
  // Only a bare authority: no list, rule, other scheme, user or path.
  if (text.empty() || text.find_first_of(";=/?#@ ") != std::string_view::npos ||
      text.find("://") != std::string_view::npos) {
    return invalid;
  }
  CefURLParts parts;
  // Putting the scheme back lets CefParseURL check the authority and split it into host and port.
  if (!CefParseURL("http://" + std::string(text), parts)) return invalid;
  const std::string host = CefString(&parts.host).ToString();
  const std::string port = CefString(&parts.port).ToString();
  if (host.empty()) return invalid;
  return {ProxySetting::Kind::kServer, host + ":" + (port.empty() ? "80" : port)};
}

bool BypassesProxy(std::string_view host) {
  if (host == "localhost" || host == "[::1]") return true;
  // This matches any name under localhost, such as "a.localhost". The size check keeps
  // ".localhost" alone from matching.
  if (host.size() > 10 && host.substr(host.size() - 10) == ".localhost") return true;
  // CefParseURL writes every IPv4 form as four decimal parts.
  if (!host.starts_with("127.")) return false;
  int dots = 0;
  for (char c : host) {
    if (c == '.') {
      ++dots;
    } else if (c < '0' || c > '9') {
      return false;
    }
  }
  return dots == 3;
}

}  // namespace cef_internal
