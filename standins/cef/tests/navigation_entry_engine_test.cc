// The visible navigation entry of a browser backed by the engine: the entry
// the engine's history is at, with no connection state (the engine does not
// report one).

#include "include/cef_navigation_entry.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;

TEST_F(EngineTest, TheVisibleEntryIsTheEnginesCurrentOne) {
  const std::string first = FixtureUrl("/echo?title=first");
  const std::string second = FixtureUrl("/echo?title=second");
  CefRefPtr<CefBrowser> browser = OpenBrowser(first);
  ASSERT_TRUE(WaitForLoad(browser));
  const size_t mark = log.size();
  browser->GetMainFrame()->LoadURL(second);
  ASSERT_TRUE(WaitForLoad(browser, mark));

  CefRefPtr<CefNavigationEntry> entry = browser->GetHost()->GetVisibleNavigationEntry();
  ASSERT_TRUE(entry);
  EXPECT_EQ(entry->GetURL().ToString(), second);
  CefRefPtr<CefSSLStatus> status = entry->GetSSLStatus();
  EXPECT_TRUE(!status || !status->IsSecureConnection());
}

}  // namespace
