/*
 * Reads the engine's visible security state into a test SslState. It covers the protocol version,
 * certificate error bits, mixed content and the certificate's names, validity dates and chain
 * length.
 */
#include "src/engine/security_state.h"

#include <cstdint>
#include <string>

namespace engine {

namespace {

// Seconds from 1601-01-01 (CefBaseTime's start) to 1970-01-01.
constexpr int64_t kUnixEpochSeconds = 11644473600;

CefBaseTime FromUnixSeconds(double seconds) {
  cef_basetime_t time{};
  // Fractional seconds are dropped, and the result is in microseconds since 1601. For example, 0
  // seconds gives 11644473600000000.
  time.val = (static_cast<int64_t>(seconds) + kUnixEpochSeconds) * 1000000;
  return time;
}

cef_ssl_version_t VersionOf(const std::string& protocol) {
  if (protocol == "TLS 1.3") return SSL_CONNECTION_VERSION_TLS1_3;
  if (protocol == "TLS 1.2") return SSL_CONNECTION_VERSION_TLS1_2;
  if (protocol == "TLS 1.1") return SSL_CONNECTION_VERSION_TLS1_1;
  if (protocol == "TLS 1") return SSL_CONNECTION_VERSION_TLS1;
  if (protocol == "QUIC") return SSL_CONNECTION_VERSION_QUIC;
  // Any other protocol text, an empty one included, gives unknown.
  return SSL_CONNECTION_VERSION_UNKNOWN;
}

// The certificate status bit of the engine's certificate error.
int CertStatusOf(const std::string& error) {
  struct Name {
    const char* error;
    int status;
  };
  // Each engine error name maps to one status bit. An error missing from the table, or an empty
  // one, gives CERT_STATUS_NONE.
  static constexpr Name kNames[] = {
      {"net::ERR_CERT_COMMON_NAME_INVALID", CERT_STATUS_COMMON_NAME_INVALID},
      {"net::ERR_CERT_DATE_INVALID", CERT_STATUS_DATE_INVALID},
      {"net::ERR_CERT_AUTHORITY_INVALID", CERT_STATUS_AUTHORITY_INVALID},
      {"net::ERR_CERT_NO_REVOCATION_MECHANISM", CERT_STATUS_NO_REVOCATION_MECHANISM},
      {"net::ERR_CERT_UNABLE_TO_CHECK_REVOCATION", CERT_STATUS_UNABLE_TO_CHECK_REVOCATION},
      {"net::ERR_CERT_REVOKED", CERT_STATUS_REVOKED},
      {"net::ERR_CERT_INVALID", CERT_STATUS_INVALID},
      {"net::ERR_CERT_WEAK_SIGNATURE_ALGORITHM", CERT_STATUS_WEAK_SIGNATURE_ALGORITHM},
      {"net::ERR_CERT_NON_UNIQUE_NAME", CERT_STATUS_NON_UNIQUE_NAME},
      {"net::ERR_CERT_WEAK_KEY", CERT_STATUS_WEAK_KEY},
      {"net::ERR_CERT_NAME_CONSTRAINT_VIOLATION", CERT_STATUS_NAME_CONSTRAINT_VIOLATION},
      {"net::ERR_CERT_VALIDITY_TOO_LONG", CERT_STATUS_VALIDITY_TOO_LONG},
      {"net::ERR_CERTIFICATE_TRANSPARENCY_REQUIRED", CERT_STATUS_CT_COMPLIANCE_FAILED},
  };
  for (const Name& name : kNames) {
    if (error == name.error) return name.status;
  }
  return CERT_STATUS_NONE;
}

bool Lists(CefRefPtr<CefListValue> list, const std::string& value) {
  // A null list holds nothing, so it never lists a value.
  for (size_t i = 0; list && i < list->GetSize(); ++i) {
    if (list->GetString(i) == value) return true;
  }
  return false;
}

}  // namespace

cef_test::SslState SslStateOf(CefRefPtr<CefDictionaryValue> visible_state) {
  cef_test::SslState state;
  CefRefPtr<CefDictionaryValue> connection =
      visible_state ? visible_state->GetDictionary("certificateSecurityState") : nullptr;
  // Without a certificate state the default SslState is returned, and the connection counts as not
  // secure.
  if (!connection) return state;
  state.secure_connection = true;
  state.version = VersionOf(connection->GetString("protocol").ToString());
  state.cert_status = CertStatusOf(connection->GetString("certificateNetworkError").ToString());
  // A weak signature is flagged apart from the error name, so its bit is added even when the error
  // names something else.
  if (connection->GetBool("certificateHasWeakSignature")) {
    state.cert_status |= CERT_STATUS_WEAK_SIGNATURE_ALGORITHM;
  }
  CefRefPtr<CefListValue> issues = visible_state->GetList("securityStateIssueIds");
  // Each mixed-content issue sets its own content bit, and both can be set.
  if (Lists(issues, "displayed-mixed-content")) {
    state.content_status |= SSL_CONTENT_DISPLAYED_INSECURE_CONTENT;
  }
  if (Lists(issues, "ran-mixed-content")) state.content_status |= SSL_CONTENT_RAN_INSECURE_CONTENT;
  cef_test::Certificate certificate;
  certificate.subject.common_name = connection->GetString("subjectName").ToString();
  certificate.issuer.common_name = connection->GetString("issuer").ToString();
  certificate.valid_start = FromUnixSeconds(connection->GetDouble("validFrom"));
  certificate.valid_expiry = FromUnixSeconds(connection->GetDouble("validTo"));
  CefRefPtr<CefListValue> chain = connection->GetList("certificate");
  // The list's first entry is taken as the page's own certificate. A list of 3 gives 2 issuers,
  // and a list of 1, an empty list or none gives 0.
  certificate.issuer_chain_size = chain && chain->GetSize() > 1 ? chain->GetSize() - 1 : 0;
  state.certificate = certificate;
  return state;
}

}  // namespace engine
