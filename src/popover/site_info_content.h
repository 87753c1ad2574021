#ifndef TAVRIN_POPOVER_SITE_INFO_CONTENT_H_
#define TAVRIN_POPOVER_SITE_INFO_CONTENT_H_

#include <cstddef>
#include <string>

#include "include/cef_ssl_status.h"
#include "popover/popover_content.h"

// What the site-information panel is built from: the active tab's page and
// the connection of the entry it shows. Without a tab, or where a piece is
// missing, the defaults stand.
struct SiteInfoFacts {
  std::string url;    // UTF-8
  std::string title;  // UTF-8
  bool loading = false;
  bool created = false;
  bool canGoBack = false;
  bool canGoForward = false;
  bool audioMuted = false;
  bool secureConnection = false;
  int certStatus = CERT_STATUS_NONE;  // cef_cert_status_t bits
  cef_ssl_version_t sslVersion = SSL_CONNECTION_VERSION_UNKNOWN;
  int contentStatus = SSL_CONTENT_NORMAL_CONTENT;  // cef_ssl_content_status_t bits
  bool hasCertificate = false;
  size_t issuerChainSize = 0;
  CefBaseTime validExpiry;
  std::string issuerName;  // UTF-8
  size_t permissionCount = 0;
};

// The panel: title, coloured status line, the rows about the page and, last,
// its address. The status follows the address's scheme: only about: pages
// are the browser's own, and an http(s) address of any length is judged by
// its connection.
PopoverContent BuildSiteInfoContent(const SiteInfoFacts& facts, bool english, bool dark);

// The name of a connection's protocol; "-" for an unknown version.
std::string ConnectionProtocolName(cef_ssl_version_t version);

// Whether |cert_status| holds an error. Only the low 16 bits are errors; the
// bits above them (EV, revocation checking and the like) describe the
// certificate.
bool HasCertificateErrors(int cert_status);

#endif  // TAVRIN_POPOVER_SITE_INFO_CONTENT_H_
