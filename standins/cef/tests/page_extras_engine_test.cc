// What else a page of the engine does: popups asked of the life-span
// handler, downloads with their bytes written where the handler says, the
// page's draggable regions, and a crashed renderer.

#include <filesystem>
#include <fstream>
#include <iterator>

#include "include/cef_download_handler.h"
#include "src/engine/devtools_connection.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using engine_test::Only;
using views_test::Px;
using views_test::Tag;

void Click(HWND widget, int x_dip, int y_dip) {
  const LPARAM point = MAKELPARAM(Px(widget, x_dip), Px(widget, y_dip));
  SendMessageW(widget, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(widget, WM_LBUTTONUP, 0, point);
}

TEST_F(EngineTest, APopupIsAskedForAndCancelledOrMadeABrowser) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/popup.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  const std::string id = Tag(browser);

  // A link to a new tab, cancelled: the engine's window for it goes too.
  Click(widget, 100, 40);
  const std::string tab = "OnBeforePopup " + id + " " + FixtureUrl("/echo?title=yeni%20sekme") +
                          " name= disposition=3 gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, tab); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnBeforePopup"}));
  EXPECT_TRUE(
      cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));

  // A window with a size, allowed: a browser of its own loads it.
  client->cancel_popups = false;
  Click(widget, 100, 100);
  const std::string popup = "OnBeforePopup " + id + " " + FixtureUrl("/echo?title=pencere") +
                            " name=adlı disposition=5 gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, popup); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnBeforePopup"}));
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

// Saves every download to the test's folder, or cancels it at its first
// update when told to.
class DownloadClient : public views_test::TestClient, public CefDownloadHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefDownloadHandler> GetDownloadHandler() override { return this; }

  bool OnBeforeDownload(CefRefPtr<CefBrowser> browser, CefRefPtr<CefDownloadItem> item,
                        const CefString& suggested_name,
                        CefRefPtr<CefBeforeDownloadCallback> callback) override {
    seen_browser = browser->GetIdentifier();
    suggested = suggested_name.ToString();
    url = item->GetURL().ToString();
    callback->Continue(target, false);
    return true;
  }
  void OnDownloadUpdated(CefRefPtr<CefBrowser>, CefRefPtr<CefDownloadItem> item,
                         CefRefPtr<CefDownloadItemCallback> callback) override {
    updates.push_back(item->IsComplete()      ? "complete"
                      : item->IsCanceled()    ? "canceled"
                      : item->IsInterrupted() ? "interrupted"
                                              : "running");
    path = item->GetFullPath().ToString();
    received = item->GetReceivedBytes();
    if (cancel && item->IsInProgress()) callback->Cancel();
  }

  std::string target;
  bool cancel = false;
  int seen_browser = 0;
  std::string suggested;
  std::string url;
  std::string path;
  int64_t received = 0;
  std::vector<std::string> updates;
  IMPLEMENT_REFCOUNTING(DownloadClient);
};

std::string FileBytes(const std::string& path) {
  std::ifstream file(std::filesystem::path(CefString(path).ToWString()), std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), {});
}

TEST_F(EngineTest, ADownloadsBytesLandWhereTheHandlerSays) {
  CefRefPtr<DownloadClient> downloads = new DownloadClient(&log);
  downloads->target = Environment("TAVRIN_TEST_TMP") + "\\indirilen.bin";
  client = downloads;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=downloads"));
  ASSERT_TRUE(WaitForLoad(browser));
  browser->GetMainFrame()->LoadURL(FixtureUrl("/download?bytes=300000"));
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return !downloads->updates.empty() && downloads->updates.back() == "complete"; },
      kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(downloads->seen_browser, browser->GetIdentifier());
  EXPECT_EQ(downloads->suggested, "fixture.bin");
  EXPECT_EQ(downloads->url, FixtureUrl("/download?bytes=300000"));
  EXPECT_EQ(downloads->path, downloads->target);
  EXPECT_EQ(downloads->received, 300000);
  const std::string bytes = FileBytes(downloads->target);
  ASSERT_EQ(bytes.size(), 300000u);
  for (size_t i = 0; i < bytes.size(); i += 4999) {
    ASSERT_EQ(static_cast<unsigned char>(bytes[i]), i % 251) << i;
  }
  // The page stays where it was.
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"downloads\"");
}

TEST_F(EngineTest, ACancelledDownloadLeavesNoFile) {
  CefRefPtr<DownloadClient> downloads = new DownloadClient(&log);
  downloads->target = Environment("TAVRIN_TEST_TMP") + "\\iptal.bin";
  downloads->cancel = true;
  client = downloads;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=downloads"));
  ASSERT_TRUE(WaitForLoad(browser));
  browser->GetMainFrame()->LoadURL(FixtureUrl("/download?bytes=300000"));
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return !downloads->updates.empty() && downloads->updates.back() == "canceled"; },
      kWaitMs))
      << testing::PrintToString(downloads->updates);
  EXPECT_EQ(GetFileAttributesW(CefString(downloads->target).ToWString().c_str()),
            INVALID_FILE_ATTRIBUTES);
}

// Logs the draggable regions the page declares.
class RegionClient : public views_test::TestClient, public CefDragHandler {
 public:
  using TestClient::TestClient;
  CefRefPtr<CefDragHandler> GetDragHandler() override { return this; }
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
  std::vector<std::string> reports;
  IMPLEMENT_REFCOUNTING(RegionClient);
};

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
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=plain"));
  EXPECT_TRUE(cef_test::RunUntil([&] { return regions->reports.back() == "main: "; }, kWaitMs))
      << testing::PrintToString(regions->reports);
}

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
  for (size_t i = 0; i < infos->GetSize(); ++i) {
    if (infos->GetDictionary(i)->GetString("url") == FixtureUrl("/echo?title=crash")) {
      target = infos->GetDictionary(i)->GetString("targetId").ToString();
    }
  }
  CefRefPtr<CefDictionaryValue> attach = CefDictionaryValue::Create();
  attach->SetString("targetId", target);
  attach->SetBool("flatten", true);
  CefRefPtr<CefDictionaryValue> session = outside->Call("Target.attachToTarget", attach, kWaitMs);
  ASSERT_TRUE(session);
  outside->Send("Page.crash", CefDictionaryValue::Create(),
                session->GetString("sessionId").ToString());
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
  outside->Close();

  const size_t mark = log.size();
  browser->Reload();
  ASSERT_TRUE(WaitForLoad(browser, mark));
  EXPECT_EQ(Evaluate(browser, "document.title"), "\"crash\"");
}

}  // namespace
