#ifndef CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
#define CEF_INCLUDE_CEF_X509_CERTIFICATE_H_

#include <cstddef>
#include <vector>

#include "include/cef_base.h"

// The subject or issuer named in a certificate.
class CefX509CertPrincipal : public virtual CefBaseRefCounted {
 public:
  // The first of the common name, the first organisation name and the first
  // organisational unit name that is not empty; empty when all are.
  virtual CefString GetDisplayName() = 0;
  virtual CefString GetCommonName() = 0;
  virtual CefString GetLocalityName() = 0;
  virtual CefString GetStateOrProvinceName() = 0;
  virtual CefString GetCountryName() = 0;
  virtual void GetOrganizationNames(std::vector<CefString>& names) = 0;
  virtual void GetOrganizationUnitNames(std::vector<CefString>& names) = 0;
};

// A server's certificate and the chain of issuers that came with it.
class CefX509Certificate : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefX509CertPrincipal> GetSubject() = 0;
  virtual CefRefPtr<CefX509CertPrincipal> GetIssuer() = 0;
  // Empty (zero) when the certificate does not say.
  virtual CefBaseTime GetValidStart() = 0;
  virtual CefBaseTime GetValidExpiry() = 0;
  // The number of certificates in the chain above this one.
  virtual size_t GetIssuerChainSize() = 0;
};

#endif  // CEF_INCLUDE_CEF_X509_CERTIFICATE_H_
