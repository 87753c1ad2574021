/*
 * Tests how the proxy switch value is read into a kind and a server string, and which hosts skip
 * the proxy. Each table row gives the input, the kind expected and the server, which is empty for
 * every kind but kServer.
 */
#include "src/proxy_setting.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

using cef_internal::BypassesProxy;
using cef_internal::ParseProxySwitch;
using Kind = cef_internal::ProxySetting::Kind;

TEST(ProxySettingTest, ReadsChromiumsProxySwitch) {
  struct Case {
    std::optional<std::string> value;
    Kind kind;
    const char* server;
  };
  const Case cases[] = {
      {std::nullopt, Kind::kSystem, ""},
      {"direct://", Kind::kDirect, ""},
      {"127.0.0.1:8080", Kind::kServer, "127.0.0.1:8080"},
      {"http://Proxy.Example:3128", Kind::kServer, "proxy.example:3128"},
      {"HTTP://proxy.example", Kind::kServer, "proxy.example:80"},
      {"proxy.example:80", Kind::kServer, "proxy.example:80"},
      {"[::1]:9000", Kind::kServer, "[::1]:9000"},
      // What this runtime cannot follow fails every request instead of
      // going around the proxy.
      {"", Kind::kInvalid, ""},
      {"socks5://proxy.example:1080", Kind::kInvalid, ""},
      {"https://proxy.example:443", Kind::kInvalid, ""},
      {"http=proxy.example:80;https=proxy.example:81", Kind::kInvalid, ""},
      {"a.example:80;b.example:80", Kind::kInvalid, ""},
      {"user@proxy.example:80", Kind::kInvalid, ""},
      {"proxy.example:80/path", Kind::kInvalid, ""},
      {"proxy.example:99999", Kind::kInvalid, ""},
      {"proxy example", Kind::kInvalid, ""},
  };
  for (const Case& c : cases) {
    const auto setting = ParseProxySwitch(c.value);
    // The absent case has no string, so the failure message shows a placeholder instead.
    const std::string name = c.value.value_or("(absent)");
    EXPECT_EQ(setting.kind, c.kind) << name;
    EXPECT_EQ(setting.server, c.server) << name;
  }
}

TEST(ProxySettingTest, LoopbackGoesDirect) {
  // Only localhost, its subdomains, the 127 block and [::1] bypass the proxy. Look-alike names,
  // other addresses and the empty host do not.
  for (const char* host : {"localhost", "a.localhost", "127.0.0.1", "127.255.0.9", "[::1]"}) {
    EXPECT_TRUE(BypassesProxy(host)) << host;
  }
  for (const char* host : {"updates.example", "127.example", "localhost.example", "10.0.0.1",
                           "128.0.0.1", "[::2]", ""}) {
    EXPECT_FALSE(BypassesProxy(host)) << host;
  }
}

}  // namespace
