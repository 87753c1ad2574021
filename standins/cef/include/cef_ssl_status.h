#ifndef CEF_INCLUDE_CEF_SSL_STATUS_H_
#define CEF_INCLUDE_CEF_SSL_STATUS_H_

#include "include/cef_base.h"
#include "include/cef_x509_certificate.h"
#include "include/internal/cef_types_ssl.h"

// The connection state of a navigation entry.
class CefSSLStatus : public virtual CefBaseRefCounted {
 public:
  // True when the page came over a secure connection (https).
  virtual bool IsSecureConnection() = 0;
  // A combination of cef_cert_status_t bits.
  virtual cef_cert_status_t GetCertStatus() = 0;
  virtual cef_ssl_version_t GetSSLVersion() = 0;
  // A combination of cef_ssl_content_status_t bits.
  virtual cef_ssl_content_status_t GetContentStatus() = 0;
  // The server's certificate; null without a secure connection.
  virtual CefRefPtr<CefX509Certificate> GetX509Certificate() = 0;
};

#endif  // CEF_INCLUDE_CEF_SSL_STATUS_H_
