// Browsers backed by the engine: the target of each browser, and its loads
// reported as CEF reports them.

#include <map>

#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureFileUrl;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using engine_test::Only;
using views_test::Tag;

// The callbacks one load reports. Only filters the log down to them, so other callbacks in between
// do not disturb the order checks.
const std::vector<std::string> kLoadCallbacks = {"OnBeforeBrowse",  "OnLoadingStateChange",
                                                 "OnAddressChange", "OnLoadStart",
                                                 "OnLoadEnd",       "OnLoadError"};

// While the browser is open, its page is the engine's only target. The target is removed around
// OnBeforeClose, so its absence is polled rather than checked once.
TEST_F(EngineTest, EachBrowserHasATargetUntilItCloses) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=one"));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(cef_test::EngineTargets(kWaitMs),
            std::vector<std::string>{FixtureUrl("/echo?title=one")});

  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(
      cef_test::RunUntil([&] { return LogHas(log, "OnBeforeClose " + Tag(browser)); }, kWaitMs));
  EXPECT_TRUE(cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).empty(); }, kWaitMs));
}

// The engine takes about a second to make a page's target and start its
// renderer: it makes the first one while the runtime starts, before any
// browser asks, and the first browser takes it rather than another.
TEST_F(EngineTest, TheFirstBrowsersTargetIsMadeAtStart) {
  // Before any browser opens, the only target is about:blank. It is polled because the runtime may
  // still be making it.
  EXPECT_TRUE(cef_test::RunUntil(
      [] { return cef_test::EngineTargets(kWaitMs) == std::vector<std::string>{"about:blank"}; },
      kWaitMs))
      << testing::PrintToString(cef_test::EngineTargets(kWaitMs));
  // After the first load there is still exactly one target, now at the browser's URL. So the
  // browser took the prepared target rather than adding a second one.
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=first"));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(cef_test::EngineTargets(kWaitMs),
            std::vector<std::string>{FixtureUrl("/echo?title=first")});
}

// A browser that closes before the engine has made its target (a popover
// shown and hidden at once) leaves no page behind in the engine.
TEST_F(EngineTest, ABrowserGoneBeforeItsTargetIsMadeLeavesNoTarget) {
  // The browser's reference is dropped at the end of the inner block right after CloseBrowser.
  // Only its tag is kept, for matching OnBeforeClose.
  std::string closed;
  {
    CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=closed"));
    closed = Tag(browser);
    browser->GetHost()->CloseBrowser(true);
  }
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, "OnBeforeClose " + closed); }, kWaitMs));
  // The engine makes targets in turn: once a later one has loaded, the
  // closed browser's target has been made too.
  CefRefPtr<CefBrowser> later = OpenBrowser(FixtureUrl("/echo?title=later"));
  ASSERT_TRUE(WaitForLoad(later));
  // Only the later browser's target may remain. It is polled because the closed browser's target
  // can go away after the later load ends.
  EXPECT_TRUE(cef_test::RunUntil(
      [] {
        return cef_test::EngineTargets(kWaitMs) ==
               std::vector<std::string>{FixtureUrl("/echo?title=later")};
      },
      kWaitMs))
      << testing::PrintToString(cef_test::EngineTargets(kWaitMs));
}

// The title comes from the URL's escaped query and is told unescaped. It can arrive after the load
// callbacks, so it is polled instead of being part of the ordered list.
TEST_F(EngineTest, ALoadIsReportedInCefOrder) {
  const std::string url = FixtureUrl("/echo?title=Bir%20sayfa&body=x");
  CefRefPtr<CefBrowser> browser = OpenBrowser(url);
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string id = Tag(browser);
  EXPECT_EQ(Only(log, kLoadCallbacks),
            (std::vector<std::string>{
                "OnBeforeBrowse " + id + " " + url,
                "OnLoadingStateChange " + id + " loading=1 back=0 forward=0",
                "OnAddressChange " + id + " " + url,
                "OnLoadStart " + id + " " + url,
                "OnLoadEnd " + id + " " + url + " 200",
                "OnLoadingStateChange " + id + " loading=0 back=0 forward=0",
            }));
  EXPECT_TRUE(cef_test::RunUntil([&] { return LogHas(log, "OnTitleChange " + id + " Bir sayfa"); },
                                 kWaitMs));
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), url);
}

// |url| with its %XX escapes turned back into bytes.
std::string Unescaped(const std::string& url) {
  std::string bytes;
  for (size_t i = 0; i < url.size(); ++i) {
    if (url[i] == '%' && i + 2 < url.size()) {
      bytes += static_cast<char>(std::stoi(url.substr(i + 1, 2), nullptr, 16));
      i += 2;
    } else {
      bytes += url[i];
    }
  }
  return bytes;
}

// Every title is told after the address of the page it belongs to, never
// while the browser still shows the page before it.
TEST_F(EngineTest, ATitleIsToldAfterTheAddressOfItsPage) {
  // Each entry maps a URL to the title its page sets. Loads go in the map's key order, not the
  // order written here, and the first key is also the start page.
  const std::map<std::string, std::string> titles = {
      {FixtureUrl("/echo?title=Uzun%20sayfa&body=uzun"), "Uzun sayfa"},
      {FixtureUrl("/echo?title=Form&body=form"), "Form"},
      {FixtureUrl("/echo?title=%C3%9C%C3%A7%C3%BCnc%C3%BC&body=3"), "Üçüncü"},
  };
  CefRefPtr<CefBrowser> browser = OpenBrowser(titles.begin()->first);
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string id = Tag(browser);
  // Nine loads cycle through the three pages. A title from one page told late would therefore land
  // after the next page's address, where the walk below catches it.
  for (int round = 0; round < 3; ++round) {
    for (const auto& [url, title] : titles) {
      const size_t mark = log.size();
      browser->GetMainFrame()->LoadURL(url);
      // WaitForLoad is given the log size from before the load, so it waits for this load. The
      // last told title must then become this page's title.
      ASSERT_TRUE(WaitForLoad(browser, mark));
      const std::string told = "OnTitleChange " + id + " " + title;
      ASSERT_TRUE(cef_test::RunUntil(
          [&] { return Only(log, {"OnTitleChange"}).back() == told; }, kWaitMs));
    }
  }
  std::string shown;
  // shown holds the address told most recently. Each title line after it must be the title mapped
  // to that address or, for a title the engine makes, a non-empty part of the address with its
  // escapes turned back.
  for (const std::string& entry : Only(log, {"OnAddressChange", "OnTitleChange"})) {
    const std::string address = "OnAddressChange " + id + " ";
    if (entry.starts_with(address)) {
      shown = entry.substr(address.size());
      continue;
    }
    // The page's own title, or the engine's, which names its address
    // without escapes.
    const std::string title = entry.substr(("OnTitleChange " + id + " ").size());
    const auto page = titles.find(shown);
    EXPECT_TRUE((page != titles.end() && title == page->second) ||
                (!title.empty() && Unescaped(shown).find(title) != std::string::npos))
        << "\"" << title << "\" told while the browser showed " << shown;
  }
}

// Each move is checked through the logged loading state and through CanGoBack and CanGoForward.
// After the second load, the loading-off line must report back=1.
TEST_F(EngineTest, HistoryMovesBackAndForward) {
  const std::string first = FixtureUrl("/echo?title=first");
  const std::string second = FixtureUrl("/echo?title=second");
  CefRefPtr<CefBrowser> browser = OpenBrowser(first);
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_FALSE(browser->CanGoBack());
  size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(second);
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_TRUE(LogHas(log, "OnLoadingStateChange " + Tag(browser) + " loading=0 back=1 forward=0"));
  EXPECT_TRUE(browser->CanGoBack());

  mark = log.size();
  browser->GoBack();
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_TRUE(LogHas(log, "OnAddressChange " + Tag(browser) + " " + first));
  EXPECT_FALSE(browser->CanGoBack()) << testing::PrintToString(log);
  EXPECT_TRUE(browser->CanGoForward());
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"first\"");
  // The visible entry is the engine's current one, with its page's title.
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
        return entry && entry->GetURL() == first && entry->GetTitle() == "first";
      },
      kWaitMs));

  mark = log.size();
  browser->GoForward();
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"second\"");
  EXPECT_TRUE(browser->CanGoBack());
}

// With a dialog handler, a reset is logged before each document's load start and once more before
// OnBeforeClose. That makes three resets for two documents, and the hash change between them adds
// none.
TEST_F(EngineTest, PageDialogStateIsResetByEachNewDocumentAndByClosing) {
  client->has_dialog_handler = true;
  const std::string first = FixtureUrl("/echo?title=first");
  const std::string second = FixtureUrl("/echo?title=second");
  CefRefPtr<CefBrowser> browser = OpenBrowser(first);
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string id = Tag(browser);
  // A move within the document keeps its dialog state.
  EXPECT_EQ(Evaluate(browser, "location.hash = 'part'; location.hash"), "\"#part\"");
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return LogHas(log, "OnAddressChange " + id + " " + first + "#part"); }, kWaitMs));
  const size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(second);
  ASSERT_TRUE(WaitForLoad(browser, mark));
  browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, "OnBeforeClose " + id); }, kWaitMs));
  EXPECT_EQ(Only(log, {"OnResetDialogState", "OnLoadStart", "OnBeforeClose"}),
            (std::vector<std::string>{"OnResetDialogState " + id, "OnLoadStart " + id + " " + first,
                                      "OnResetDialogState " + id,
                                      "OnLoadStart " + id + " " + second,
                                      "OnResetDialogState " + id, "OnBeforeClose " + id}));
}

// The https fixture's page reports TLS 1.3, no certificate status flags and a certificate for
// 127.0.0.1. The secure state is polled because it can arrive after the load ends.
TEST_F(EngineTest, AnEntrysConnectionIsTheOneTheEngineReports) {
  const std::string secure = engine_test::Environment("TAVRIN_FIXTURE_HTTPS_URL") + "/echo?title=s";
  CefRefPtr<CefBrowser> browser = OpenBrowser(secure);
  ASSERT_TRUE(WaitForLoad(browser));
  // Reads the visible entry again on each call, so every check sees the entry that is current at
  // that moment.
  auto ssl = [&] { return browser->GetHost()->GetVisibleNavigationEntry()->GetSSLStatus(); };
  ASSERT_TRUE(cef_test::RunUntil([&] { return ssl()->IsSecureConnection(); }, kWaitMs));
  EXPECT_EQ(ssl()->GetSSLVersion(), SSL_CONNECTION_VERSION_TLS1_3);
  EXPECT_EQ(ssl()->GetCertStatus(), CERT_STATUS_NONE);
  ASSERT_TRUE(ssl()->GetX509Certificate());
  EXPECT_EQ(ssl()->GetX509Certificate()->GetSubject()->GetCommonName(), "127.0.0.1");

  // A plain page is not secure; going back shows the secure entry again.
  size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=plain"));
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_FALSE(ssl()->IsSecureConnection());
  mark = log.size();
  browser->GoBack();
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_TRUE(cef_test::RunUntil([&] { return ssl()->IsSecureConnection(); }, kWaitMs));
  EXPECT_EQ(browser->GetHost()->GetVisibleNavigationEntry()->GetURL(), secure);
}

TEST_F(EngineTest, ARefusedNavigationLeavesThePageAsItWas) {
  // Refuses any URL containing "refused", which also matches the page's own "refused-by-page"
  // navigation.
  client->cancel_navigation = [](CefRefPtr<CefRequest> request) {
    return request->GetURL().ToString().find("refused") != std::string::npos;
  };
  const std::string first = FixtureUrl("/echo?title=kept");
  CefRefPtr<CefBrowser> browser = OpenBrowser(first);
  ASSERT_TRUE(WaitForLoad(browser));

  // Asked for by the browser, and started by the page itself.
  const std::string refused = FixtureUrl("/echo?title=refused");
  browser->GetMainFrame()->LoadURL(refused);
  // Each refusal is logged as OnLoadError with -3 net::ERR_ABORTED and the refused URL.
  const std::string error = "OnLoadError " + Tag(browser) + " -3 net::ERR_ABORTED " + refused;
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, error); }, kWaitMs));
  // After this clear, the final check for OnLoadStart and OnAddressChange covers only the
  // navigation the page started.
  log.clear();
  Evaluate(browser, "location.href = '/echo?title=refused-by-page'; 1");
  const std::string page_error = "OnLoadError " + Tag(browser) + " -3 net::ERR_ABORTED " +
                                 FixtureUrl("/echo?title=refused-by-page");
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, page_error); }, kWaitMs));

  EXPECT_EQ(Evaluate(browser, "document.title"), "\"kept\"");
  EXPECT_EQ(browser->GetMainFrame()->GetURL().ToString(), first);
  EXPECT_TRUE(Only(log, {"OnLoadStart", "OnAddressChange"}).empty());
}

// With nothing listening, the load has no address change, load start or load end. Only
// OnLoadError, carrying the engine's error, comes between the two loading-state changes.
TEST_F(EngineTest, AFailedLoadReportsTheEnginesError) {
  // A loopback port where nothing listens.
  const std::string url = engine_test::Environment("TAVRIN_CLOSED_URL");
  CefRefPtr<CefBrowser> browser = OpenBrowser(url);
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string id = Tag(browser);
  EXPECT_EQ(Only(log, kLoadCallbacks),
            (std::vector<std::string>{
                "OnBeforeBrowse " + id + " " + url,
                "OnLoadingStateChange " + id + " loading=1 back=0 forward=0",
                "OnLoadError " + id + " -102 net::ERR_CONNECTION_REFUSED " + url,
                "OnLoadingStateChange " + id + " loading=0 back=0 forward=0",
            }));
}

// The URL from FixtureFileUrl is reported unchanged to OnBeforeBrowse and OnAddressChange. The
// page's text shows that the file itself was loaded.
TEST_F(EngineTest, FileUrlsAreTheProgramsDriveUrls) {
  const std::string url = FixtureFileUrl("plain.html");
  CefRefPtr<CefBrowser> browser = OpenBrowser(url);
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_TRUE(LogHas(log, "OnBeforeBrowse " + Tag(browser) + " " + url));
  EXPECT_TRUE(LogHas(log, "OnAddressChange " + Tag(browser) + " " + url));
  EXPECT_EQ(Evaluate(browser, "document.getElementById('text').textContent"),
            "\"Merhaba, motor.\"");
}

// A value set on window through Evaluate is read by the code run through ExecuteJavaScript. So
// both run in the page's world, and the result is observed only through the title change.
TEST_F(EngineTest, ScriptsRunInTheFramesMainWorld) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=before"));
  ASSERT_TRUE(WaitForLoad(browser));
  Evaluate(browser, "window.pageValue = 'from the page'; 1");
  browser->GetMainFrame()->ExecuteJavaScript("document.title = 'after: ' + window.pageValue;",
                                             browser->GetMainFrame()->GetURL(), 0);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return LogHas(log, "OnTitleChange " + Tag(browser) + " after: from the page"); },
      kWaitMs));
}

// The runtime started with a locale in its settings, as the browser starts it.
class LocaleEngineTest : public EngineTest {
 protected:
  // Set in the constructor, which gtest runs before SetUp.
  LocaleEngineTest() { locale = "tr-TR"; }
};

// The language list gives the full tag first and then its base language.
TEST_F(LocaleEngineTest, PagesPreferTheSettingsLocale) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=one"));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(Evaluate(browser, "navigator.languages.join()"), "\"tr-TR,tr\"");
  // Dates and numbers are written as in that locale.
  EXPECT_EQ(Evaluate(browser, "new Date(2026, 11, 14).toLocaleDateString()"), "\"14.12.2026\"");
  EXPECT_EQ(Evaluate(browser, "(1234.5).toLocaleString()"), "\"1.234,5\"");
}

}  // namespace
