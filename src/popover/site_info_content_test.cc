/*
 * Tests the site-information panel builder, the protocol names and the certificate error mask.
 * HttpsPage makes the facts of a verified TLS 1.3 page with a one-issuer certificate, and each
 * case changes only the facts it is about. Values and Labels turn the rows into UTF-8 lists, so a
 * whole panel is compared at once in row order. Adding, removing or moving a row therefore means
 * editing every expected list in the table test and both label lists.
 */
#include "popover/site_info_content.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/string_util.h"

namespace {

// 2030-01-02 00:00 UTC in microseconds since 1601.
constexpr int64_t kExpiry = 13538016000000000;

SiteInfoFacts HttpsPage(const std::string& url) {
  SiteInfoFacts facts;
  facts.url = url;
  facts.title = "Örnek";
  facts.created = true;
  facts.secureConnection = true;
  facts.sslVersion = SSL_CONNECTION_VERSION_TLS1_3;
  facts.hasCertificate = true;
  // One issuer plus the leaf makes the chain row read "2" in every case built from this page.
  facts.issuerChainSize = 1;
  facts.validExpiry.val = kExpiry;
  facts.issuerName = "R3";
  return facts;
}

std::vector<std::string> Values(const PopoverContent& content) {
  std::vector<std::string> values;
  for (const PopoverItem& item : content.items) values.push_back(WideToUtf8(item.value));
  return values;
}

std::vector<std::string> Labels(const PopoverContent& content) {
  std::vector<std::string> labels;
  for (const PopoverItem& item : content.items) labels.push_back(WideToUtf8(item.label));
  return labels;
}

TEST(SiteInfoContentTest, StatusAndRowsFollowThePageAndItsConnection) {
  SiteInfoFacts mixed = HttpsPage("https://example.com/a");
  // Displayed insecure content alone is enough to lose verification while the certificate row
  // still reads "Valid".
  mixed.contentStatus = SSL_CONTENT_DISPLAYED_INSECURE_CONTENT;

  SiteInfoFacts blank;
  blank.url = "about:blank";
  blank.created = true;

  SiteInfoFacts http;
  http.url = "http://plain.example/";
  http.title = "Plain";
  http.loading = true;
  // Back only, so the navigation row reads "Back / -".
  http.canGoBack = true;

  SiteInfoFacts verified = HttpsPage("https://secure.example:8443/x");
  // Both bits lie above the error mask, so this page must stay verified; its explicit port 8443
  // must show in the port row.
  verified.certStatus = CERT_STATUS_IS_EV | CERT_STATUS_REV_CHECKING_ENABLED;
  verified.canGoBack = true;
  verified.canGoForward = true;
  verified.audioMuted = true;
  verified.permissionCount = 3;

  SiteInfoFacts default_port = HttpsPage("https://secure.example/");
  // With no version, the connection row shows "https" and the verified page gets the default port
  // 443.
  default_port.sslVersion = SSL_CONNECTION_VERSION_UNKNOWN;

  SiteInfoFacts expired = HttpsPage("https://old.example/");
  // The date error counts even with EV set; the empty issuer shows as "-", while the expiry date
  // still shows because a certificate exists.
  expired.certStatus = CERT_STATUS_DATE_INVALID | CERT_STATUS_IS_EV;
  expired.sslVersion = SSL_CONNECTION_VERSION_TLS1_2;
  expired.issuerName = "";

  SiteInfoFacts ran_insecure = HttpsPage("https://ran.example/");
  // Run insecure content must give the same status as displayed content, here checked in Turkish.
  ran_insecure.contentStatus = SSL_CONTENT_RAN_INSECURE_CONTENT;

  // A web page may claim a secure connection; only its scheme counts.
  SiteInfoFacts file;
  file.url = "file:///C:/Users/a/page.html";
  // The claimed secure connection makes the certificate row read "Valid", yet the status stays
  // "Not a web connection".
  file.secureConnection = true;
  SiteInfoFacts data = file;
  data.url = "data:text/html,<b>hi</b>";
  SiteInfoFacts blob = file;
  blob.url = "blob:https://example.com/0f1e";

  struct Case {
    const char* name;
    SiteInfoFacts facts;
    bool english;
    const char* status;
    bool secure;
    std::vector<std::string> values;
  };
  // Default facts: an empty address reads as unencrypted, the missing scheme gives "tavrin", and
  // not created gives "Starting".
  const Case cases[] = {
      {"no tab",
       SiteInfoFacts(),
       true,
       "Connection is not encrypted",
       false,
       {"-", "-", "tavrin", "-", "-", "-", "-", "0", "None", "Starting", "0", "- / -", "Allowed"}},
      {"mixed content",
       mixed,
       true,
       "HTTPS connection needs attention",
       false,
       {"Örnek", "example.com", "TLS 1.3", "-", "Valid", "R3", "2030-01-02", "2", "Detected",
        "Ready", "0", "- / -", "Allowed"}},
      {"mixed content, Turkish",
       mixed,
       false,
       "HTTPS bağlantısı dikkat gerektiriyor",
       false,
       {"Örnek", "example.com", "TLS 1.3", "-", "Geçerli", "R3", "2030-01-02", "2", "Algılandı",
        "Hazır", "0", "- / -", "Açık"}},
      {"about:blank",
       blank,
       true,
       "Tavrin internal page",
       true,
       {"-", "-", "about", "-", "-", "-", "-", "0", "None", "Ready", "0", "- / -", "Allowed"}},
      {"http",
       http,
       true,
       "Connection is not encrypted",
       false,
       {"Plain", "plain.example", "http", "80", "-", "-", "-", "0", "None", "Loading", "0",
        "Back / -", "Allowed"}},
      {"http, Turkish",
       http,
       false,
       "Bağlantı şifreli değil",
       false,
       {"Plain", "plain.example", "http", "80", "-", "-", "-", "0", "Yok", "Yükleniyor", "0",
        "Geri / -", "Açık"}},
      {"verified, status bits above the errors",
       verified,
       true,
       "Secure and verified connection",
       true,
       {"Örnek", "secure.example", "TLS 1.3", "8443", "Valid", "R3", "2030-01-02", "2", "None",
        "Ready", "3", "Back / Forward", "Muted"}},
      {"verified, Turkish",
       verified,
       false,
       "Güvenli ve doğrulanmış bağlantı",
       true,
       {"Örnek", "secure.example", "TLS 1.3", "8443", "Geçerli", "R3", "2030-01-02", "2", "Yok",
        "Hazır", "3", "Geri / İleri", "Sessiz"}},
      {"verified on the default port",
       default_port,
       true,
       "Secure and verified connection",
       true,
       {"Örnek", "secure.example", "https", "443", "Valid", "R3", "2030-01-02", "2", "None",
        "Ready", "0", "- / -", "Allowed"}},
      {"certificate error",
       expired,
       true,
       "HTTPS connection needs attention",
       false,
       {"Örnek", "old.example", "TLS 1.2", "-", "Certificate error", "-", "2030-01-02", "2", "None",
        "Ready", "0", "- / -", "Allowed"}},
      {"ran insecure content",
       ran_insecure,
       false,
       "HTTPS bağlantısı dikkat gerektiriyor",
       false,
       {"Örnek", "ran.example", "TLS 1.3", "-", "Geçerli", "R3", "2030-01-02", "2", "Algılandı",
        "Hazır", "0", "- / -", "Açık"}},
      {"file",
       file,
       true,
       "Not a web connection",
       false,
       {"-", "-", "file", "-", "Valid", "-", "-", "0", "None", "Starting", "0", "- / -",
        "Allowed"}},
      {"data, Turkish",
       data,
       false,
       "Web bağlantısı değil",
       false,
       {"-", "-", "data", "-", "Geçerli", "-", "-", "0", "Yok", "Başlatılıyor", "0", "- / -",
        "Açık"}},
      {"blob",
       blob,
       true,
       "Not a web connection",
       false,
       {"-", "-", "blob", "-", "Valid", "-", "-", "0", "None", "Starting", "0", "- / -",
        "Allowed"}},
  };
  // Every case is built with dark set, so the dark flag is checked to pass straight through.
  for (const Case& c : cases) {
    const PopoverContent content = BuildSiteInfoContent(c.facts, c.english, true);
    EXPECT_EQ(WideToUtf8(content.accentText), c.status) << c.name;
    EXPECT_EQ(content.secure, c.secure) << c.name;
    EXPECT_EQ(Values(content), c.values) << c.name;
    EXPECT_FALSE(content.actionMode) << c.name;
    EXPECT_TRUE(content.dark) << c.name;
  }
}

TEST(SiteInfoContentTest, TitleLabelsAndLastLineInBothLanguages) {
  // Light theme here, the opposite of the table test, and an empty address gives the "New Tab"
  // line.
  const PopoverContent english = BuildSiteInfoContent(SiteInfoFacts(), true, false);
  EXPECT_EQ(english.title, L"Site information");
  EXPECT_EQ(english.detail, L"New Tab");
  EXPECT_FALSE(english.dark);
  EXPECT_EQ(Labels(english),
            (std::vector<std::string>{"Page", "Host", "Connection", "Port", "Certificate", "Issuer",
                                      "Valid until", "Certificate chain", "Mixed content",
                                      "Page state", "Permissions", "Navigation", "Audio"}));
  const PopoverContent turkish =
      BuildSiteInfoContent(HttpsPage("https://example.com/a?q=1"), false, false);
  EXPECT_EQ(turkish.title, L"Site bilgileri");
  // The address line keeps the full address, query included.
  EXPECT_EQ(turkish.detail, L"https://example.com/a?q=1");
  EXPECT_EQ(Labels(turkish),
            (std::vector<std::string>{"Sayfa", "Sunucu", "Bağlantı", "Bağlantı noktası",
                                      "Sertifika", "Yayınlayan", "Geçerlilik sonu",
                                      "Sertifika zinciri", "Karma içerik", "Sayfa durumu",
                                      "İzin kararları", "Gezinme", "Ses"}));
}

TEST(SiteInfoContentTest, ALongAddressIsStillJudgedByItsConnectionAndCutForDrawing) {
  // Longer than any length limit of the address helpers.
  const std::string path(10000, 'a');
  SiteInfoFacts facts = HttpsPage("https://long.example/" + path);
  facts.title = std::string(3000, 'T');
  const PopoverContent content = BuildSiteInfoContent(facts, true, false);
  EXPECT_EQ(WideToUtf8(content.accentText), "Secure and verified connection");
  EXPECT_TRUE(content.secure);
  // The address line and the page title are both cut to kMaxDrawnTextUnits, yet the status is
  // still judged from the full https address.
  EXPECT_EQ(content.detail.size(), kMaxDrawnTextUnits);
  EXPECT_EQ(content.detail.substr(0, 21), L"https://long.example/");
  EXPECT_EQ(content.items.at(0).value.size(), kMaxDrawnTextUnits);

  facts.url = "http://long.example/" + path;
  // The same long address over http must fall to the unencrypted status, so the length does not
  // hide the scheme.
  EXPECT_EQ(WideToUtf8(BuildSiteInfoContent(facts, true, false).accentText),
            "Connection is not encrypted");
}

TEST(SiteInfoContentTest, TheHostKeepsItsEndInSightAndOutsideTextsShowAsStored) {
  // A host well over 200 characters whose registrable part sits at its far end.
  const std::string host = "accounts.example-bank.com." + std::string(200, 'a') + ".attacker.test";
  SiteInfoFacts facts = HttpsPage("https://" + host + ":8443/path?q=1");
  // A right-to-left override in the title and a direction isolate in the issuer; both must show as
  // U+FFFD.
  facts.title = "admin\u202Emoc.knab@";
  facts.issuerName = "\u2067Issuer";
  const PopoverContent content = BuildSiteInfoContent(facts, true, false);
  EXPECT_EQ(content.detailEndKept, 8 + host.size() + 5);
  EXPECT_EQ(content.detail.substr(0, content.detailEndKept),
            L"https://" + Utf8ToWide(host) + L":8443");
  ASSERT_EQ(WideToUtf8(content.items.at(1).label), "Host");
  // The host row keeps its whole length, so the end of the host stays in sight.
  EXPECT_EQ(content.items[1].endKept, host.size());
  EXPECT_EQ(content.items[0].value, L"admin\uFFFDmoc.knab@");
  EXPECT_EQ(content.items[5].value, L"\uFFFDIssuer");
  // Other rows are cut at their end.
  for (size_t i = 0; i < content.items.size(); ++i) {
    if (i != 1) {
      EXPECT_EQ(content.items[i].endKept, 0u) << i;
    }
  }
  // Addresses without a host are cut at their end.
  EXPECT_EQ(BuildSiteInfoContent(HttpsPage("about:blank"), true, false).detailEndKept, 0u);
}

TEST(SiteInfoContentTest, OnlyTheLowSixteenStatusBitsAreCertificateErrors) {
  EXPECT_FALSE(HasCertificateErrors(CERT_STATUS_NONE));
  // EV, revocation checking, SHA-1 and CT bits all sit above the mask and must not count.
  EXPECT_FALSE(HasCertificateErrors(CERT_STATUS_IS_EV | CERT_STATUS_REV_CHECKING_ENABLED |
                                    CERT_STATUS_SHA1_SIGNATURE_PRESENT |
                                    CERT_STATUS_CT_COMPLIANCE_FAILED));
  EXPECT_TRUE(HasCertificateErrors(CERT_STATUS_COMMON_NAME_INVALID));
  // An error bit counts even when combined with a descriptive bit.
  EXPECT_TRUE(HasCertificateErrors(CERT_STATUS_VALIDITY_TOO_LONG | CERT_STATUS_IS_EV));
}

TEST(SiteInfoContentTest, ProtocolNamesOfEachVersion) {
  // 0, 8 and -1 fall outside the named versions and must all give "-".
  const std::pair<int, const char*> cases[] = {
      {0, "-"},       {1, "SSL 2.0"}, {2, "SSL 3.0"}, {3, "TLS 1.0"}, {4, "TLS 1.1"},
      {5, "TLS 1.2"}, {6, "TLS 1.3"}, {7, "QUIC"},    {8, "-"},       {-1, "-"},
  };
  for (const auto& [version, name] : cases) {
    EXPECT_EQ(ConnectionProtocolName(static_cast<cef_ssl_version_t>(version)), name) << version;
  }
}

}  // namespace
