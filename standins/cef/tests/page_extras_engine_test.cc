// What else a page of the engine does: popups asked of the life-span
// handler, the page's draggable regions, and a crashed renderer.

#include "src/engine/devtools_connection.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::Click;
using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using engine_test::Only;
using views_test::Tag;

// Popups are cancelled until cancel_popups is cleared. The first click's link is cancelled, and
// the engine ends with only the opener's target. The second click's sized window is allowed: it
// gets a browser of its own that loads it, giving two live browsers and two targets.
TEST_F(EngineTest, APopupIsAskedForAndCancelledOrMadeABrowser) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/popup.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const std::string id = Tag(browser);

  // A link to a new tab, cancelled: the engine's window for it goes too.
  Click(widget, 100, 40);
  // The expected line gives the opener's tag, the target URL, the window name (empty for the
  // link), the disposition and the gesture and main-frame flags.
  const std::string tab = "OnBeforePopup " + id + " " + FixtureUrl("/echo?title=yeni%20sekme") +
                          " name= disposition=3 gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, tab); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnBeforePopup"}));
  // Polled, because the engine can drop the cancelled window's target after the callback is
  // logged.
  EXPECT_TRUE(
      cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));

  // A window with a size, allowed: a browser of its own loads it.
  client->cancel_popups = false;
  Click(widget, 100, 100);
  const std::string popup = "OnBeforePopup " + id + " " + FixtureUrl("/echo?title=pencere") +
                            " name=adlı disposition=5 gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, popup); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnBeforePopup"}));
  // The popup's tag is not known here, so any OnLoadEnd line with the popup URL and status 200
  // counts as its load.
  ASSERT_TRUE(cef_test::RunUntil(
      [&] {
        for (const std::string& entry : Only(log, {"OnLoadEnd"})) {
          if (entry.find(FixtureUrl("/echo?title=pencere") + " 200") != std::string::npos) {
            return true;
          }
        }
        return false;
      },
      kWaitMs));
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
  EXPECT_EQ(cef_test::EngineTargets(kWaitMs).size(), 2u);
}

// Logs the draggable regions the page declares.
class RegionClient : public views_test::TestClient, public CefDragHandler {
 public:
  using TestClient::TestClient;
  // Returning itself makes the runtime send region changes to OnDraggableRegionsChanged on this
  // client.
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
  // Builds one report per call. It starts with "main: " or "sub: " for the frame, then gives
  // x,y,widthxheight and drag or no-drag for each region in order, each ending "; ". An empty list
  // gives just the prefix.
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                 const std::vector<CefDraggableRegion>& regions) override {
    std::string text;
    for (const CefDraggableRegion& region : regions) {
      const CefRect& box = region.bounds;
      text += std::to_string(box.x) + "," + std::to_string(box.y) + "," +
              std::to_string(box.width) + "x" + std::to_string(box.height) +
              (region.draggable ? " drag; " : " no-drag; ");
    }
    reports.push_back((frame->IsMain() ? "main: " : "sub: ") + text);
  }
  // Reports are appended in call order, and the tests read back() as the latest one.
  std::vector<std::string> reports;
  IMPLEMENT_REFCOUNTING(RegionClient);
};

// The client is replaced before OpenBrowser, so the new browser is made with the region handler.
// The page declares a draggable header with a no-drag box inside it, and widening the header
// changes only the first region.
TEST_F(EngineTest, ThePagesAppRegionsAreItsDraggableRegions) {
  CefRefPtr<RegionClient> regions = new RegionClient(&log);
  client = regions;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/regions.html"));
  const std::string declared = "main: 0,0,300x40 drag; 250,5,40x30 no-drag; ";
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return !regions->reports.empty() && regions->reports.back() == declared; }, kWaitMs))
      << testing::PrintToString(regions->reports);
  // A change of the page is reported; a page without regions reports none.
  Evaluate(browser, "document.querySelector('header').style.width = '500px'; 1");
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return regions->reports.back() == "main: 0,0,500x40 drag; 250,5,40x30 no-drag; "; },
      kWaitMs))
      << testing::PrintToString(regions->reports);
  // The plain page's empty region list shows up as a report of just "main: ".
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=plain"));
  EXPECT_TRUE(cef_test::RunUntil([&] { return regions->reports.back() == "main: "; }, kWaitMs))
      << testing::PrintToString(regions->reports);
}

// The crash is caused through a second DevTools connection, opened on the URL in
// TAVRIN_ENGINE_URL. The runtime's own connection sees only the crash's effects.
TEST_F(EngineTest, ACrashedRendererIsReportedAndALoadBringsThePageBack) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=crash"));
  ASSERT_TRUE(WaitForLoad(browser));
  // The page's renderer crashes, as the engine's own crash command makes it.
  std::shared_ptr<DevToolsConnection> outside =
      DevToolsConnection::Open(Environment("TAVRIN_ENGINE_URL"), {});
  ASSERT_TRUE(outside);
  std::string target;
  CefRefPtr<CefDictionaryValue> targets =
      outside->Call("Target.getTargets", CefDictionaryValue::Create(), kWaitMs);
  ASSERT_TRUE(targets);
  CefRefPtr<CefListValue> infos = targets->GetList("targetInfos");
  // The page's target is found by URL among all targets. If several targets share that URL the
  // last one wins; if none does, target stays empty.
  for (size_t i = 0; i < infos->GetSize(); ++i) {
    if (infos->GetDictionary(i)->GetString("url") == FixtureUrl("/echo?title=crash")) {
      target = infos->GetDictionary(i)->GetString("targetId").ToString();
    }
  }
  CefRefPtr<CefDictionaryValue> attach = CefDictionaryValue::Create();
  attach->SetString("targetId", target);
  // A flattened attach returns a session id, and Send uses it to address Page.crash to that page
  // over the same connection.
  attach->SetBool("flatten", true);
  CefRefPtr<CefDictionaryValue> session = outside->Call("Target.attachToTarget", attach, kWaitMs);
  ASSERT_TRUE(session);
  outside->Send("Page.crash", CefDictionaryValue::Create(),
                session->GetString("sessionId").ToString());
  // Matched as a prefix with rfind at 0, so anything logged after the status does not matter.
  const std::string crashed = "OnRenderProcessTerminated " + Tag(browser) + " 2";
  ASSERT_TRUE(cef_test::RunUntil(
      [&] {
        for (const std::string& entry : Only(log, {"OnRenderProcessTerminated"})) {
          if (entry.rfind(crashed, 0) == 0) return true;
        }
        return false;
      },
      kWaitMs))
      << testing::PrintToString(Only(log, {"OnRenderProcessTerminated"}));
  // The outside connection is closed once the crash is seen, so only the runtime's connection is
  // left for the reload.
  outside->Close();

  // Taking the log size before the reload lets WaitForLoad look only at entries logged after it,
  // so the first load's end does not count.
  const size_t mark = log.size();
  browser->Reload();
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"crash\"");
}

}  // namespace
