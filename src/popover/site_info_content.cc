/*
 * Turns SiteInfoFacts into the site-information PopoverContent. The address is split with CEF's
 * parser, and its scheme, together with the certificate and content status bits, decides whether
 * the page counts as verified; ChooseStatus maps that to the status line in English or Turkish.
 * BuildSiteInfoContent then fills in the title, the address line and thirteen rows in a fixed
 * order, and every value falls back to "-" or a default when its fact is missing. The texts go
 * through PrepareTextsForLayout only after all of them are set.
 */
#include "popover/site_info_content.h"

#include <string_view>

#include "common/date_util.h"
#include "common/string_util.h"
#include "include/cef_parser.h"

namespace {

constexpr int kCertificateErrorBits = 0xFFFF;
// Insecure content of either kind, shown or run, is enough to deny the verified status.
constexpr int kMixedContentBits =
    SSL_CONTENT_DISPLAYED_INSECURE_CONTENT | SSL_CONTENT_RAN_INSECURE_CONTENT;

// A text in the interface's language.
struct Text {
  const char* english;
  const char* turkish;
  const char* In(bool use_english) const { return use_english ? english : turkish; }
};

struct ParsedUrl {
  std::string scheme;
  std::string host;
  std::string port;
};

ParsedUrl ParseUrl(const std::string& url) {
  CefURLParts parts;
  // An empty or unparsable address gives all three parts empty, which later shows as "-" and as
  // the "tavrin" connection name.
  if (url.empty() || !CefParseURL(url, parts)) return {};
  return {CefString(&parts.scheme).ToString(), CefString(&parts.host).ToString(),
          CefString(&parts.port).ToString()};
}

// Where the host and port of |url| end, in UTF-16 units; 0 for an address
// without "//" and an authority.
size_t AuthorityEnd(std::wstring_view url) {
  const size_t scheme_end = url.find(L"://");
  if (scheme_end == std::wstring_view::npos) return 0;
  const size_t end = url.find_first_of(L"/?#", scheme_end + 3);
  return end == std::wstring_view::npos ? url.size() : end;
}

struct Status {
  Text text;
  bool secure;
};

// The order matters: about: is judged first, so it is secure even unverified, and verified can
// only be true for https, so an https page reaching the next test is one that failed a check.
Status ChooseStatus(const std::string& url, const std::string& scheme, bool verified) {
  if (scheme == "about") return {{"Tavrin internal page", "Tavrin dahili sayfası"}, true};
  if (verified)
    return {{"Secure and verified connection", "Güvenli ve doğrulanmış bağlantı"}, true};
  if (scheme == "https") {
    return {{"HTTPS connection needs attention", "HTTPS bağlantısı dikkat gerektiriyor"}, false};
  }
  if (url.empty() || scheme == "http") {
    return {{"Connection is not encrypted", "Bağlantı şifreli değil"}, false};
  }
  // file, data, blob and the like: no web connection to judge.
  return {{"Not a web connection", "Web bağlantısı değil"}, false};
}

std::string OrDash(const std::string& text) { return text.empty() ? "-" : text; }

}  // namespace

std::string ConnectionProtocolName(cef_ssl_version_t version) {
  switch (version) {
    case SSL_CONNECTION_VERSION_SSL2:
      return "SSL 2.0";
    case SSL_CONNECTION_VERSION_SSL3:
      return "SSL 3.0";
    case SSL_CONNECTION_VERSION_TLS1:
      return "TLS 1.0";
    case SSL_CONNECTION_VERSION_TLS1_1:
      return "TLS 1.1";
    case SSL_CONNECTION_VERSION_TLS1_2:
      return "TLS 1.2";
    case SSL_CONNECTION_VERSION_TLS1_3:
      return "TLS 1.3";
    case SSL_CONNECTION_VERSION_QUIC:
      return "QUIC";
    default:
      return "-";
  }
}

bool HasCertificateErrors(int cert_status) { return (cert_status & kCertificateErrorBits) != 0; }

PopoverContent BuildSiteInfoContent(const SiteInfoFacts& facts, bool english, bool dark) {
  const ParsedUrl parsed = ParseUrl(facts.url);
  const bool certificate_valid = !HasCertificateErrors(facts.certStatus);
  const bool mixed_content = (facts.contentStatus & kMixedContentBits) != 0;
  // All four must hold: an https page over TLS 1.3 with a valid certificate but displayed insecure
  // content is not verified and shows "needs attention".
  const bool verified =
      parsed.scheme == "https" && facts.secureConnection && certificate_valid && !mixed_content;
  const Status status = ChooseStatus(facts.url, parsed.scheme, verified);

  PopoverContent content;
  content.actionMode = false;
  content.dark = dark;
  content.secure = status.secure;
  content.title = Utf8ToWide(Text{"Site information", "Site bilgileri"}.In(english));
  content.accentText = Utf8ToWide(status.text.In(english));
  content.detail = facts.url.empty() ? Utf8ToWide(Text{"New Tab", "Yeni Sekme"}.In(english))
                                     : Utf8ToWide(facts.url);
  // A host is shown with its end, where its registrable domain is.
  if (!facts.url.empty()) content.detailEndKept = AuthorityEnd(content.detail);

  const auto row = [&](Text label, const std::string& value) {
    AddPopoverItem(content, label.In(english), value);
  };
  const auto word = [&](Text text) { return std::string(text.In(english)); };

  row({"Page", "Sayfa"}, OrDash(facts.title));
  row({"Host", "Sunucu"}, OrDash(parsed.host));
  // Only the host row keeps its whole value at the end; every other row leaves endKept at 0.
  content.items.back().endKept = content.items.back().value.size();
  std::string connection = ConnectionProtocolName(facts.sslVersion);
  // With no known protocol version, the scheme is shown instead, and "tavrin" when there is no
  // scheme at all.
  if (connection == "-") connection = parsed.scheme.empty() ? "tavrin" : parsed.scheme;
  row({"Connection", "Bağlantı"}, connection);
  std::string port = parsed.port;
  // A port written in the address always wins; otherwise 443 only for a verified page, 80 for
  // http, and "-" for an unverified https page or any other scheme.
  if (port.empty()) port = verified ? "443" : parsed.scheme == "http" ? "80" : "-";
  row({"Port", "Bağlantı noktası"}, port);
  std::string certificate = "-";
  // Only secureConnection and certStatus are checked here, so a file: or data: page claiming a
  // secure connection still reads "Valid".
  if (facts.secureConnection) {
    certificate = certificate_valid ? word({"Valid", "Geçerli"})
                                    : word({"Certificate error", "Sertifika hatası"});
  }
  row({"Certificate", "Sertifika"}, certificate);
  row({"Issuer", "Yayınlayan"}, facts.hasCertificate ? OrDash(facts.issuerName) : "-");
  row({"Valid until", "Geçerlilik sonu"},
      facts.hasCertificate ? FormatDateUtc(facts.validExpiry) : "-");
  // The chain counts the leaf plus its issuers: one issuer gives 2, and no certificate gives 0.
  row({"Certificate chain", "Sertifika zinciri"},
      std::to_string(facts.hasCertificate ? facts.issuerChainSize + 1 : 0));
  row({"Mixed content", "Karma içerik"},
      mixed_content ? word({"Detected", "Algılandı"}) : word({"None", "Yok"}));
  // Loading is tested first, so a page that is both loading and created reads "Loading".
  row({"Page state", "Sayfa durumu"}, facts.loading   ? word({"Loading", "Yükleniyor"})
                                      : facts.created ? word({"Ready", "Hazır"})
                                                      : word({"Starting", "Başlatılıyor"}));
  row({"Permissions", "İzin kararları"}, std::to_string(facts.permissionCount));
  row({"Navigation", "Gezinme"}, (facts.canGoBack ? word({"Back", "Geri"}) : "-") + " / " +
                                     (facts.canGoForward ? word({"Forward", "İleri"}) : "-"));
  row({"Audio", "Ses"}, facts.audioMuted ? word({"Muted", "Sessiz"}) : word({"Allowed", "Açık"}));

  PrepareTextsForLayout(content);
  return content;
}
