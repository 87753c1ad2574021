/*
 * Builds a navigation entry from a URL, a title and test-supplied SSL state, wrapping the
 * certificate and its subject and issuer principals as CEF objects. Each object takes its data at
 * construction and hands it back unchanged, so an entry reports fixed values and IsValid is always
 * true. The SSL status holds a certificate only when the state has one.
 */
#include "src/navigation_entry_impl.h"

#include <utility>

namespace {

std::vector<CefString> ToCefStrings(const std::vector<std::string>& texts) {
  // The range constructor turns each std::string into a CefString, keeping the order.
  return {texts.begin(), texts.end()};
}

class CertPrincipalImpl : public CefX509CertPrincipal {
 public:
  explicit CertPrincipalImpl(cef_test::CertPrincipal principal)
      : principal_(std::move(principal)) {}

  // Falls back from the common name to the first organization name, then to the first unit name,
  // skipping an empty first entry; with no common name, organizations {"", "B"} and units {"U"}
  // give "U", and with nothing found the name is empty.
  CefString GetDisplayName() override {
    if (!principal_.common_name.empty()) return principal_.common_name;
    for (const auto* names :
         {&principal_.organization_names, &principal_.organization_unit_names}) {
      if (!names->empty() && !names->front().empty()) return names->front();
    }
    return CefString();
  }
  CefString GetCommonName() override { return principal_.common_name; }
  CefString GetLocalityName() override { return principal_.locality_name; }
  CefString GetStateOrProvinceName() override { return principal_.state_or_province_name; }
  CefString GetCountryName() override { return principal_.country_name; }
  void GetOrganizationNames(std::vector<CefString>& names) override {
    names = ToCefStrings(principal_.organization_names);
  }
  void GetOrganizationUnitNames(std::vector<CefString>& names) override {
    names = ToCefStrings(principal_.organization_unit_names);
  }

 private:
  const cef_test::CertPrincipal principal_;
  IMPLEMENT_REFCOUNTING(CertPrincipalImpl);
};

class CertificateImpl : public CefX509Certificate {
 public:
  // Subject and issuer are wrapped once here, so repeated GetSubject or GetIssuer calls return the
  // same object.
  explicit CertificateImpl(const cef_test::Certificate& certificate)
      : subject_(new CertPrincipalImpl(certificate.subject)),
        issuer_(new CertPrincipalImpl(certificate.issuer)),
        valid_start_(certificate.valid_start),
        valid_expiry_(certificate.valid_expiry),
        issuer_chain_size_(certificate.issuer_chain_size) {}

  CefRefPtr<CefX509CertPrincipal> GetSubject() override { return subject_; }
  CefRefPtr<CefX509CertPrincipal> GetIssuer() override { return issuer_; }
  CefBaseTime GetValidStart() override { return valid_start_; }
  CefBaseTime GetValidExpiry() override { return valid_expiry_; }
  size_t GetIssuerChainSize() override { return issuer_chain_size_; }

 private:
  const CefRefPtr<CefX509CertPrincipal> subject_;
  const CefRefPtr<CefX509CertPrincipal> issuer_;
  const CefBaseTime valid_start_;
  const CefBaseTime valid_expiry_;
  const size_t issuer_chain_size_;
  IMPLEMENT_REFCOUNTING(CertificateImpl);
};

class SslStatusImpl : public CefSSLStatus {
 public:
  explicit SslStatusImpl(const cef_test::SslState& state)
      : state_(state),
        certificate_(state.certificate ? new CertificateImpl(*state.certificate) : nullptr) {}

  bool IsSecureConnection() override { return state_.secure_connection; }
  cef_cert_status_t GetCertStatus() override {
    // The stored status values are cast straight to the CEF enum types and pass through unchanged.
    return static_cast<cef_cert_status_t>(state_.cert_status);
  }
  cef_ssl_version_t GetSSLVersion() override { return state_.version; }
  cef_ssl_content_status_t GetContentStatus() override {
    return static_cast<cef_ssl_content_status_t>(state_.content_status);
  }
  CefRefPtr<CefX509Certificate> GetX509Certificate() override { return certificate_; }

 private:
  const cef_test::SslState state_;
  const CefRefPtr<CefX509Certificate> certificate_;
  IMPLEMENT_REFCOUNTING(SslStatusImpl);
};

class NavigationEntryImpl : public CefNavigationEntry {
 public:
  NavigationEntryImpl(std::string url, std::string title, const cef_test::SslState& ssl)
      : url_(std::move(url)), title_(std::move(title)), ssl_(new SslStatusImpl(ssl)) {}

  bool IsValid() override { return true; }
  CefString GetURL() override { return url_; }
  CefString GetTitle() override { return title_; }
  CefRefPtr<CefSSLStatus> GetSSLStatus() override { return ssl_; }

 private:
  const std::string url_;
  const std::string title_;
  const CefRefPtr<CefSSLStatus> ssl_;
  IMPLEMENT_REFCOUNTING(NavigationEntryImpl);
};

}  // namespace

CefRefPtr<CefNavigationEntry> CreateNavigationEntry(const std::string& url,
                                                    const std::string& title,
                                                    const cef_test::SslState& ssl) {
  return new NavigationEntryImpl(url, title, ssl);
}
