#ifndef CEF_SRC_PROXY_SETTING_H_
#define CEF_SRC_PROXY_SETTING_H_

#include <optional>
#include <string>
#include <string_view>

namespace cef_internal {

// How a request context's requests reach the network, from Chromium's
// --proxy-server switch.
struct ProxySetting {
  enum class Kind {
    kSystem,   // no switch: the system's proxy settings
    kDirect,   // "direct://"
    kServer,   // one HTTP proxy for every request
    kInvalid,  // a value this runtime cannot follow: requests fail
  };
  Kind kind = Kind::kSystem;
  // "host:port" for kServer.
  std::string server;
};

// |value| is the switch's value, nothing when the switch is absent. A proxy
// is "[http://]host[:port]" (port 80 when none is given), or "direct://".
// Lists, per-scheme rules and other proxy schemes are kInvalid, so a proxy
// that was asked for is never silently skipped.
ProxySetting ParseProxySwitch(const std::optional<std::string>& value);

// Whether a request to |host| (as CefParseURL writes it) goes direct
// whatever the proxy: loopback names and addresses, as Chromium bypasses
// them.
bool BypassesProxy(std::string_view host);

}  // namespace cef_internal

#endif  // CEF_SRC_PROXY_SETTING_H_
