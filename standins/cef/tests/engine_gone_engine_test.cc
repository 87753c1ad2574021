// The engine dies under the runtime (here its browser process crashes on
// command): every browser is told its renderer has gone, browsers made
// afterwards too, and each still closes; a download in progress is
// interrupted. Its own executable, since the
// engine does not come back for the tests after it.

#include "src/engine/devtools_connection.h"
#include "tests/engine_download_client.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::DownloadClient;
using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::Only;
using views_test::Tag;

// The renderer of |browser| was reported gone, as an abnormal end.
bool ReportedGone(const std::vector<std::string>& log, CefRefPtr<CefBrowser> browser) {
  const std::string gone = "OnRenderProcessTerminated " + Tag(browser) + " " +
                           std::to_string(TS_ABNORMAL_TERMINATION) + " ";
  for (const std::string& entry : Only(log, {"OnRenderProcessTerminated"})) {
    if (entry.rfind(gone, 0) == 0) return true;
  }
  return false;
}

TEST_F(EngineTest, ADeadEngineIsATerminatedRendererInEveryBrowser) {
  CefRefPtr<DownloadClient> downloads = new DownloadClient(&log);
  downloads->target = Environment("TAVRIN_TEST_TMP") + "\\yarım.bin";
  CefRefPtr<CefBrowser> first =
      OpenBrowser(FixtureUrl("/echo?title=bir"), CefSize(800, 600), downloads);
  CefRefPtr<CefBrowser> second = OpenBrowser(FixtureUrl("/echo?title=iki"));
  ASSERT_TRUE(WaitForLoad(first));
  ASSERT_TRUE(WaitForLoad(second));
  // A download whose second half never comes.
  first->GetMainFrame()->LoadURL(FixtureUrl("/download?bytes=2000&hold=never"));
  ASSERT_TRUE(cef_test::RunUntil([&] { return downloads->Saw("running 1000/2000"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);

  std::shared_ptr<DevToolsConnection> outside =
      DevToolsConnection::Open(Environment("TAVRIN_ENGINE_URL"), {});
  ASSERT_TRUE(outside);
  outside->Send("Browser.crash", CefDictionaryValue::Create(), std::string());
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return ReportedGone(log, first) && ReportedGone(log, second); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnRenderProcessTerminated"}));
  outside->Close();
  // Once each.
  EXPECT_EQ(Only(log, {"OnRenderProcessTerminated"}).size(), 2u);
  EXPECT_TRUE(cef_test::RunUntil([&] { return downloads->Ended("interrupted"); }, kWaitMs))
      << testing::PrintToString(downloads->updates);

  // A browser made now has no renderer either.
  CefRefPtr<CefBrowser> third = OpenBrowser(FixtureUrl("/echo?title=uc"));
  EXPECT_TRUE(cef_test::RunUntil([&] { return ReportedGone(log, third); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnRenderProcessTerminated"}));

  for (const CefRefPtr<CefBrowser>& browser : {first, second, third}) {
    browser->GetHost()->CloseBrowser(true);
  }
  EXPECT_TRUE(cef_test::RunUntil([] { return cef_test::GetLiveBrowsers().empty(); }, kWaitMs));
}

}  // namespace
