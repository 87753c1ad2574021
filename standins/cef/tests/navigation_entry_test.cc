#include "include/cef_navigation_entry.h"

#include <gtest/gtest.h>

#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_navigation.h"
#include "include/views/cef_window.h"
#include "tests/browser_test_support.h"
#include "tests/runtime_fixture.h"

namespace {

using views_test::RunPendingWork;
using views_test::TestBrowserViewDelegate;
using views_test::TestClient;
using views_test::TestWindowDelegate;

// 2030-01-02 00:00 UTC in microseconds since 1601.
constexpr int64_t kExpiry = 13538016000000000;

class NavigationEntryTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    window_ = CefWindow::CreateTopLevelWindow(new TestWindowDelegate());
    view_ = CefBrowserView::CreateBrowserView(client_, "https://a.test/", CefBrowserSettings(),
                                              nullptr, nullptr, new TestBrowserViewDelegate(&log_));
    window_->AddChildView(view_);
    browser_ = view_->GetBrowser();
    ASSERT_TRUE(browser_);
  }
  // Automatic load finishing is switched off first. Then the browser is force-closed and the
  // window closed, each followed by pending work, so their callbacks run before the runtime is
  // torn down.
  void TearDown() override {
    cef_test::SetAutoFinishLoads(false);
    browser_->GetHost()->CloseBrowser(true);
    RunPendingWork();
    window_->Close();
    RunPendingWork();
    browser_ = nullptr;
    RuntimeTest::TearDown();
  }

  // Gives null while the browser has no visible entry. Callers that dereference the result run
  // pending work first.
  CefRefPtr<CefSSLStatus> VisibleSsl() {
    CefRefPtr<CefNavigationEntry> entry = browser_->GetHost()->GetVisibleNavigationEntry();
    return entry ? entry->GetSSLStatus() : nullptr;
  }

  // Builds a secure TLS 1.3 state with EV status, displayed insecure content and an issuer chain
  // of 2. Its certificate has the given issuer common name, subject a.test and expiry kExpiry. The
  // valid start is left unset, and the test reads it back as 0.
  static cef_test::SslState Verified(const std::string& issuer) {
    cef_test::SslState state;
    state.secure_connection = true;
    state.version = SSL_CONNECTION_VERSION_TLS1_3;
    state.cert_status = CERT_STATUS_IS_EV;
    state.content_status = SSL_CONTENT_DISPLAYED_INSECURE_CONTENT;
    cef_test::Certificate certificate;
    certificate.issuer.common_name = issuer;
    certificate.subject.common_name = "a.test";
    certificate.valid_expiry.val = kExpiry;
    certificate.issuer_chain_size = 2;
    state.certificate = certificate;
    return state;
  }

  std::vector<std::string> log_;
  CefRefPtr<TestClient> client_ = new TestClient(&log_);
  CefRefPtr<CefWindow> window_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefBrowser> browser_;
};

// Before pending work runs, there is no entry and SetVisibleSslState refuses the state. After
// pending work, the entry is valid and holds the view's start URL.
TEST_F(NavigationEntryTest, ABrowserHasNoEntryBeforeItsFirstLoadStarts) {
  EXPECT_FALSE(browser_->GetHost()->GetVisibleNavigationEntry());
  EXPECT_FALSE(cef_test::SetVisibleSslState(browser_, Verified("CA")));
  RunPendingWork();
  CefRefPtr<CefNavigationEntry> entry = browser_->GetHost()->GetVisibleNavigationEntry();
  ASSERT_TRUE(entry);
  EXPECT_TRUE(entry->IsValid());
  EXPECT_EQ(entry->GetURL().ToString(), "https://a.test/");
}

// An entry that was given a title but no connection state still returns an SSL status object.
// Every field of that object is at its empty value, and it has no certificate.
TEST_F(NavigationEntryTest, AnEntryStartsWithoutASecureConnection) {
  RunPendingWork();
  cef_test::SetPageTitle(browser_, "Sayfa A");
  CefRefPtr<CefNavigationEntry> entry = browser_->GetHost()->GetVisibleNavigationEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->GetTitle().ToString(), "Sayfa A");
  CefRefPtr<CefSSLStatus> ssl = entry->GetSSLStatus();
  ASSERT_TRUE(ssl);
  EXPECT_FALSE(ssl->IsSecureConnection());
  EXPECT_EQ(ssl->GetCertStatus(), CERT_STATUS_NONE);
  EXPECT_EQ(ssl->GetSSLVersion(), SSL_CONNECTION_VERSION_UNKNOWN);
  EXPECT_EQ(ssl->GetContentStatus(), SSL_CONTENT_NORMAL_CONTENT);
  EXPECT_FALSE(ssl->GetX509Certificate());
}

// before is read before the state is set and still reports not secure afterwards. So GetSSLStatus
// gives a snapshot, not a live view of the entry.
TEST_F(NavigationEntryTest, TheSetStateIsReportedAndEarlierSnapshotsKeepTheirs) {
  RunPendingWork();
  CefRefPtr<CefSSLStatus> before = VisibleSsl();
  ASSERT_TRUE(cef_test::SetVisibleSslState(browser_, Verified("Örnek CA")));
  CefRefPtr<CefSSLStatus> ssl = VisibleSsl();
  ASSERT_TRUE(ssl);
  EXPECT_TRUE(ssl->IsSecureConnection());
  EXPECT_EQ(ssl->GetSSLVersion(), SSL_CONNECTION_VERSION_TLS1_3);
  EXPECT_EQ(ssl->GetCertStatus(), CERT_STATUS_IS_EV);
  EXPECT_EQ(ssl->GetContentStatus(), SSL_CONTENT_DISPLAYED_INSECURE_CONTENT);
  CefRefPtr<CefX509Certificate> certificate = ssl->GetX509Certificate();
  ASSERT_TRUE(certificate);
  EXPECT_EQ(certificate->GetIssuer()->GetDisplayName().ToString(), "Örnek CA");
  EXPECT_EQ(certificate->GetSubject()->GetCommonName().ToString(), "a.test");
  EXPECT_EQ(certificate->GetValidExpiry().val, kExpiry);
  EXPECT_EQ(certificate->GetValidStart().val, 0);
  EXPECT_EQ(certificate->GetIssuerChainSize(), 2u);
  EXPECT_FALSE(before->IsSecureConnection());
}

// Each case replaces the issuer of a Verified state before setting it. The display name is the
// common name if set, else the first organization, else the first unit, else empty. The last case
// shows that other fields, country included, never become the display name.
TEST_F(NavigationEntryTest, ThePrincipalsDisplayNameIsItsFirstNameThatIsNotEmpty) {
  struct Case {
    cef_test::CertPrincipal principal;
    const char* display_name;
  };
  const Case cases[] = {
      {{"Common", "", "", "", {"Org"}, {"Unit"}}, "Common"},
      {{"", "", "", "", {"Org", "Org 2"}, {"Unit"}}, "Org"},
      {{"", "", "", "", {}, {"Unit"}}, "Unit"},
      {{"", "Ankara", "", "TR", {}, {}}, ""},
  };
  RunPendingWork();
  for (const Case& c : cases) {
    cef_test::SslState state = Verified("");
    state.certificate->issuer = c.principal;
    ASSERT_TRUE(cef_test::SetVisibleSslState(browser_, state));
    CefRefPtr<CefX509CertPrincipal> issuer = VisibleSsl()->GetX509Certificate()->GetIssuer();
    EXPECT_EQ(issuer->GetDisplayName().ToString(), c.display_name);
    std::vector<CefString> organizations;
    issuer->GetOrganizationNames(organizations);
    EXPECT_EQ(organizations.size(), c.principal.organization_names.size());
    EXPECT_EQ(issuer->GetCountryName().ToString(), c.principal.country_name);
  }
}

// While loads finish on their own, the secure state stays with the first entry. The plain http
// entry reports not secure, and going back shows the first entry secure again.
TEST_F(NavigationEntryTest, EachHistoryEntryKeepsItsOwnConnection) {
  cef_test::SetAutoFinishLoads(true);
  RunPendingWork();
  ASSERT_TRUE(cef_test::SetVisibleSslState(browser_, Verified("CA")));
  browser_->GetMainFrame()->LoadURL("http://b.test/");
  RunPendingWork();
  EXPECT_EQ(browser_->GetHost()->GetVisibleNavigationEntry()->GetURL().ToString(),
            "http://b.test/");
  EXPECT_FALSE(VisibleSsl()->IsSecureConnection());

  browser_->GoBack();
  RunPendingWork();
  EXPECT_TRUE(VisibleSsl()->IsSecureConnection());

  // A redirect puts another server's page into the entry.
  cef_test::SetAutoFinishLoads(false);
  // Loads no longer finish on their own, so the reload stays in progress for RedirectLoad to act
  // on.
  browser_->Reload();
  RunPendingWork();
  ASSERT_TRUE(cef_test::RedirectLoad(browser_, "https://c.test/"));
  EXPECT_FALSE(VisibleSsl()->IsSecureConnection());
}

}  // namespace
