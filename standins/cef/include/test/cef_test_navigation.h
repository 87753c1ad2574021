#ifndef CEF_INCLUDE_TEST_CEF_TEST_NAVIGATION_H_
#define CEF_INCLUDE_TEST_CEF_TEST_NAVIGATION_H_

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/internal/cef_types.h"
#include "include/internal/cef_types_ssl.h"

// Test controls that play the network's side of a page: the connection and
// certificate of the entry a browser shows. UI thread only; strings are
// UTF-8.
namespace cef_test {

// A certificate's subject or issuer.
struct CertPrincipal {
  std::string common_name;
  std::string locality_name;
  std::string state_or_province_name;
  std::string country_name;
  std::vector<std::string> organization_names;
  std::vector<std::string> organization_unit_names;
};

struct Certificate {
  CertPrincipal subject;
  CertPrincipal issuer;
  CefBaseTime valid_start;
  CefBaseTime valid_expiry;
  size_t issuer_chain_size = 0;
};

// What the entry's CefSSLStatus reports. The default is a connection that is
// not secure, which is what every entry starts with.
struct SslState {
  bool secure_connection = false;
  int cert_status = CERT_STATUS_NONE;  // cef_cert_status_t bits
  cef_ssl_version_t version = SSL_CONNECTION_VERSION_UNKNOWN;
  int content_status = SSL_CONTENT_NORMAL_CONTENT;  // cef_ssl_content_status_t bits
  std::optional<Certificate> certificate;
};

// Sets the state of the entry that |browser| shows now; it stays with that
// entry in the history. False when the browser has no entry yet.
bool SetVisibleSslState(CefRefPtr<CefBrowser> browser, const SslState& state);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_NAVIGATION_H_
