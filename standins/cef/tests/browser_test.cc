/*
 * Drives a browser inside a top-level window through the cef_test hooks and checks what its client
 * and delegates are told, logged as strings in log_. Each test starts from a finished first load
 * with an empty log. RunPendingWork runs the queued runtime tasks, so calls that only queue work
 * show their effects after it. A load stays in progress until FinishLoad, FailLoad or RedirectLoad
 * acts on it, unless SetAutoFinishLoads is on. TearDown closes every live browser and the window
 * and expects no browser to remain.
 */
#include "include/cef_browser.h"

#include <gtest/gtest.h>

#include "tests/runtime_fixture.h"

#include "include/test/cef_test_browser.h"
#include "include/views/cef_window.h"
#include "tests/browser_test_support.h"

namespace {

using views_test::RunPendingWork;
using views_test::Tag;
using views_test::TestBrowserViewDelegate;
using views_test::TestClient;
using views_test::TestWindowDelegate;

// A shown window with one browser view whose first load has finished.
class BrowserTest : public RuntimeTest {
 protected:
  // The browser exists once the view is in the window, but its first load is queued, so pending
  // work runs before FinishLoad can end it. The log is cleared afterwards, and Tag gives the id
  // used in each expected line.
  void SetUp() override {
    RuntimeTest::SetUp();
    window_ = CefWindow::CreateTopLevelWindow(new TestWindowDelegate());
    ASSERT_TRUE(window_);
    view_ = CefBrowserView::CreateBrowserView(client_, "https://a.test/", CefBrowserSettings(),
                                              nullptr, nullptr, view_delegate_);
    window_->AddChildView(view_);
    browser_ = view_->GetBrowser();
    ASSERT_TRUE(browser_);
    RunPendingWork();
    ASSERT_TRUE(cef_test::FinishLoad(browser_));
    id_ = Tag(browser_);
    log_.clear();
  }

  void TearDown() override {
    // Auto-finishing is turned off in case a test left it on, then every browser, popups and
    // devtools included, is force-closed before the window closes.
    cef_test::SetAutoFinishLoads(false);
    for (const auto& browser : cef_test::GetLiveBrowsers()) browser->GetHost()->CloseBrowser(true);
    RunPendingWork();
    window_->Close();
    RunPendingWork();
    EXPECT_TRUE(cef_test::GetLiveBrowsers().empty());
    RuntimeTest::TearDown();
  }

  std::vector<std::string> log_;
  CefRefPtr<TestClient> client_ = new TestClient(&log_);
  CefRefPtr<TestBrowserViewDelegate> view_delegate_ = new TestBrowserViewDelegate(&log_);
  CefRefPtr<CefWindow> window_;
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefBrowser> browser_;
  std::string id_;
};

// LoadURL starts its load only after pending work runs and then waits for FinishLoad, whose status
// 204 shows up in OnLoadEnd. Each load, back, forward and reload is recorded as a navigation with
// its kind; a GoForward with nothing ahead is not.
TEST_F(BrowserTest, LoadsKeepHistoryAndRecordEveryNavigation) {
  EXPECT_FALSE(browser_->IsLoading());
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://a.test/");
  browser_->GetMainFrame()->LoadURL("https://b.test/");
  RunPendingWork();
  EXPECT_TRUE(browser_->IsLoading());
  EXPECT_TRUE(browser_->CanGoBack());
  ASSERT_TRUE(cef_test::FinishLoad(browser_, nullptr, 204));
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "OnBeforeBrowse " + id_ + " https://b.test/",
                      "OnLoadingStateChange " + id_ + " loading=1 back=1 forward=0",
                      "OnAddressChange " + id_ + " https://b.test/",
                      "OnLoadStart " + id_ + " https://b.test/",
                      "OnLoadEnd " + id_ + " https://b.test/ 204",
                      "OnLoadingStateChange " + id_ + " loading=0 back=1 forward=0"}));

  // With auto-finishing on, each history move completes during RunPendingWork.
  cef_test::SetAutoFinishLoads(true);
  browser_->GoBack();
  RunPendingWork();
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://a.test/");
  EXPECT_FALSE(browser_->CanGoBack());
  EXPECT_TRUE(browser_->CanGoForward());
  browser_->GoForward();
  RunPendingWork();
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://b.test/");
  browser_->GoBack();
  RunPendingWork();
  // A new load drops the forward entries.
  browser_->GetMainFrame()->LoadURL("https://c.test/");
  RunPendingWork();
  EXPECT_TRUE(browser_->CanGoBack());
  EXPECT_FALSE(browser_->CanGoForward());
  EXPECT_FALSE(browser_->IsLoading());
  browser_->Reload();
  RunPendingWork();
  browser_->GoForward();  // nothing to go forward to: not recorded

  std::vector<std::string> recorded;
  for (const auto& navigation : cef_test::GetNavigations(browser_)) {
    recorded.push_back(navigation.kind + " " + navigation.url);
  }
  EXPECT_EQ(recorded, (std::vector<std::string>{"load https://a.test/", "load https://b.test/",
                                                "back https://a.test/", "forward https://b.test/",
                                                "back https://a.test/", "load https://c.test/",
                                                "reload https://c.test/"}));
}

// Queued history moves are resolved in order, each against the history as it stands when it starts
// rather than when it was asked for.
TEST_F(BrowserTest, HistoryMovesApplyToTheEntryCurrentWhenTheyStart) {
  cef_test::SetAutoFinishLoads(true);
  for (const char* url : {"https://b.test/", "https://c.test/"}) {
    browser_->GetMainFrame()->LoadURL(url);
    RunPendingWork();
  }
  browser_->GoBack();
  RunPendingWork();
  // History is now a, b, c with b current.
  ASSERT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://b.test/");

  // Asked for together, before any has started: back to a, then d replaces
  // the forward entries, so forward has nowhere to go and is dropped.
  browser_->GoBack();
  browser_->GetMainFrame()->LoadURL("https://d.test/");
  browser_->GoForward();
  RunPendingWork();
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://d.test/");
  EXPECT_TRUE(browser_->CanGoBack());
  EXPECT_FALSE(browser_->CanGoForward());
  browser_->Reload();
  RunPendingWork();
  // Reload keeps d current and adds no entry, so back still leads to a.
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://d.test/");
  browser_->GoBack();
  RunPendingWork();
  EXPECT_EQ(browser_->GetMainFrame()->GetURL().ToString(), "https://a.test/");
  cef_test::SetAutoFinishLoads(false);
}

// A cancelled navigation reports ERR_ABORTED (-3) but leaves the slow.test load already under way
// untouched, and FinishLoad then completes that load.
TEST_F(BrowserTest, ACancelledNavigationLeavesTheLoadInProgress) {
  client_->cancel_navigation = [](CefRefPtr<CefRequest> request) {
    return request->GetURL().ToString() == "https://blocked.test/";
  };
  browser_->GetMainFrame()->LoadURL("https://slow.test/");
  RunPendingWork();
  log_.clear();
  browser_->GetMainFrame()->LoadURL("https://blocked.test/");
  RunPendingWork();
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "OnBeforeBrowse " + id_ + " https://blocked.test/",
                      "OnLoadError " + id_ + " -3 net::ERR_ABORTED https://blocked.test/"}));
  EXPECT_TRUE(browser_->IsLoading());
  ASSERT_TRUE(cef_test::FinishLoad(browser_));
  EXPECT_EQ(log_.back(), "OnLoadingStateChange " + id_ + " loading=0 back=1 forward=0");
}

// RedirectLoad reports OnBeforeBrowse marked redirect and a new address; FailLoad then ends the
// load with the given error. The log is read from index 4 to skip the four entries from starting
// the slow.test load.
TEST_F(BrowserTest, LoadControlsFailRedirectAndCancel) {
  browser_->GetMainFrame()->LoadURL("https://slow.test/");
  RunPendingWork();
  ASSERT_TRUE(cef_test::RedirectLoad(browser_, "https://moved.test/"));
  ASSERT_TRUE(cef_test::FailLoad(browser_, ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED"));
  EXPECT_FALSE(cef_test::FinishLoad(browser_));  // nothing is loading any more
  EXPECT_EQ(std::vector<std::string>(log_.begin() + 4, log_.end()),
            (std::vector<std::string>{
                "OnBeforeBrowse " + id_ + " https://moved.test/ redirect",
                "OnAddressChange " + id_ + " https://moved.test/",
                "OnLoadError " + id_ + " -105 net::ERR_NAME_NOT_RESOLVED https://moved.test/",
                "OnLoadingStateChange " + id_ + " loading=0 back=1 forward=0"}));
  // The redirect replaced the history entry.
  cef_test::SetAutoFinishLoads(true);
  // Going back and then forward lands on moved.test, so the redirect replaced slow.test's entry
  // instead of adding one.
  browser_->GoBack();
  RunPendingWork();
  browser_->GoForward();
  RunPendingWork();
  EXPECT_EQ(cef_test::GetNavigations(browser_).back().url, "https://moved.test/");
  cef_test::SetAutoFinishLoads(false);

  log_.clear();
  client_->cancel_navigation = [](CefRefPtr<CefRequest> request) {
    return request->GetURL().ToString() == "https://blocked.test/";
  };
  browser_->GetMainFrame()->LoadURL("https://blocked.test/");
  RunPendingWork();
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "OnBeforeBrowse " + id_ + " https://blocked.test/",
                      "OnLoadError " + id_ + " -3 net::ERR_ABORTED https://blocked.test/"}));
  // Unlike the earlier cancel, nothing was loading here, so IsLoading stays false.
  EXPECT_FALSE(browser_->IsLoading());

  // Stopping aborts the load in progress.
  browser_->GetMainFrame()->LoadURL("https://stopped.test/");
  RunPendingWork();
  browser_->StopLoad();
  RunPendingWork();
  // StopLoad reports ERR_ABORTED, found in the entry before the last one.
  EXPECT_EQ(log_[log_.size() - 2],
            "OnLoadError " + id_ + " -3 net::ERR_ABORTED https://stopped.test/");
  EXPECT_FALSE(browser_->IsLoading());
}

// With a dialog handler, OnResetDialogState follows each main-frame OnLoadStart and comes once
// more before OnBeforeClose. The refused main-frame load never starts, the subframe load starts
// with no reset, and Reload starts b again with another reset.
TEST_F(BrowserTest, PageDialogStateIsResetByANewMainFrameDocumentAndByClosing) {
  client_->has_dialog_handler = true;
  client_->cancel_navigation = [](CefRefPtr<CefRequest> request) {
    return request->GetURL().ToString() == "https://refused.test/";
  };
  CefRefPtr<CefFrame> sub = cef_test::AddSubFrame(browser_, "ad", "https://ads.test/frame");
  ASSERT_TRUE(sub);
  browser_->GetMainFrame()->LoadURL("https://refused.test/");
  RunPendingWork();
  sub->LoadURL("https://ads.test/next");
  RunPendingWork();
  browser_->GetMainFrame()->LoadURL("https://b.test/");
  RunPendingWork();
  browser_->Reload();
  RunPendingWork();
  browser_->GetHost()->CloseBrowser(true);
  RunPendingWork();

  std::vector<std::string> seen;
  for (const std::string& entry : log_) {
    if (entry.starts_with("OnResetDialogState") || entry.starts_with("OnLoadStart") ||
        entry.starts_with("OnBeforeClose")) {
      seen.push_back(entry);
    }
  }
  EXPECT_EQ(seen, (std::vector<std::string>{"OnLoadStart " + id_ + " https://ads.test/next",
                                            "OnResetDialogState " + id_,
                                            "OnLoadStart " + id_ + " https://b.test/",
                                            "OnResetDialogState " + id_,
                                            "OnLoadStart " + id_ + " https://b.test/",
                                            "OnResetDialogState " + id_,
                                            "OnBeforeClose " + id_}));
}

// Scripts and host calls go into two lists, each in call order, with a frame id where the call has
// a frame. Each accepted ExecuteDevToolsMethod call passed 0 gets the next message id (1, 2, then
// 3) and returns it; while refused it returns 0 and is still recorded with 0. Null params are
// recorded as {}, the caller's dictionary stays valid, and SetAudioMuted takes effect without a
// host call.
TEST_F(BrowserTest, RecordsScriptsAndHostCallsInOrderPerFrame) {
  CefRefPtr<CefFrame> sub = cef_test::AddSubFrame(browser_, "ad", "https://ads.test/frame");
  ASSERT_TRUE(sub);
  EXPECT_FALSE(sub->IsMain());
  EXPECT_TRUE(sub->GetParent()->IsMain());
  EXPECT_EQ(browser_->GetFrameCount(), 2u);
  EXPECT_TRUE(browser_->GetFrameByIdentifier(sub->GetIdentifier()));
  CefRefPtr<CefFrame> main = browser_->GetMainFrame();

  main->ExecuteJavaScript("window.a = 1;", "https://a.test/", 0);
  sub->ExecuteJavaScript("b()", "https://ads.test/frame", 7);
  CefRefPtr<CefBrowserHost> host = browser_->GetHost();
  host->Print();
  sub->Copy();
  main->Paste();
  host->StartDownload("https://a.test/file.zip");
  host->Find("needle", true, false, false);
  host->StopFinding(true);
  EXPECT_EQ(host->ExecuteDevToolsMethod(0, "Network.clearBrowserCache", nullptr), 1);
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("origin", "https://a.test");
  EXPECT_EQ(host->ExecuteDevToolsMethod(0, "Storage.clearDataForOrigin", params), 2);
  EXPECT_TRUE(params->IsValid());
  cef_test::SetDevToolsMethodsRefused(browser_, true);
  EXPECT_EQ(host->ExecuteDevToolsMethod(0, "Network.clearBrowserCookies", nullptr), 0);
  cef_test::SetDevToolsMethodsRefused(browser_, false);
  EXPECT_EQ(host->ExecuteDevToolsMethod(0, "Network.clearBrowserCookies", nullptr), 3);
  host->SetZoomLevel(1.5);
  host->SetAudioMuted(true);

  const auto scripts = cef_test::GetExecutedScripts(browser_);
  ASSERT_EQ(scripts.size(), 2u);
  EXPECT_EQ(scripts[0].code, "window.a = 1;");
  EXPECT_EQ(scripts[0].frame_id, main->GetIdentifier().ToString());
  EXPECT_EQ(scripts[1].script_url, "https://ads.test/frame");
  EXPECT_EQ(scripts[1].start_line, 7);
  EXPECT_EQ(scripts[1].frame_id, sub->GetIdentifier().ToString());

  std::vector<std::string> calls;
  for (const auto& call : cef_test::GetHostCalls(browser_)) {
    std::string line = call.name;
    if (!call.frame_id.empty())
      line += call.frame_id == sub->GetIdentifier().ToString() ? "@sub" : "@main";
    for (const auto& arg : call.args) line += " " + arg;
    calls.push_back(line);
  }
  EXPECT_EQ(calls,
            (std::vector<std::string>{
                "Print", "Copy@sub", "Paste@main", "StartDownload https://a.test/file.zip",
                "Find needle true false false", "StopFinding true",
                "ExecuteDevToolsMethod 1 Network.clearBrowserCache {}",
                R"(ExecuteDevToolsMethod 2 Storage.clearDataForOrigin {"origin":"https://a.test"})",
                "ExecuteDevToolsMethod 0 Network.clearBrowserCookies {}",
                "ExecuteDevToolsMethod 3 Network.clearBrowserCookies {}", "SetZoomLevel 1.5"}));
  EXPECT_EQ(host->GetZoomLevel(), 1.5);
  EXPECT_TRUE(host->IsAudioMuted());
}

// A long run asks a browser for many things: it keeps only the latest
// thousand of each kind, in order.
TEST_F(BrowserTest, KeepsTheLatestThousandRecordsOfEachKind) {
  CefRefPtr<CefFrame> main = browser_->GetMainFrame();
  // Each turn adds one script, one StartDownload call and one navigation; of 1500 each, entries 0
  // to 499 are dropped so 500 to 1499 remain. The navigations are counted before any pending work
  // runs, so LoadURL records one when it is called.
  for (int i = 0; i < 1500; ++i) {
    const std::string n = std::to_string(i);
    main->ExecuteJavaScript("s" + n, "", 0);
    browser_->GetHost()->StartDownload("https://a.test/" + n);
    main->LoadURL("https://a.test/" + n);
  }
  const auto scripts = cef_test::GetExecutedScripts(browser_);
  ASSERT_EQ(scripts.size(), 1000u);
  EXPECT_EQ(scripts.front().code, "s500");
  EXPECT_EQ(scripts.back().code, "s1499");
  const auto calls = cef_test::GetHostCalls(browser_);
  ASSERT_EQ(calls.size(), 1000u);
  EXPECT_EQ(calls.front().args, std::vector<std::string>{"https://a.test/500"});
  EXPECT_EQ(calls.back().args, std::vector<std::string>{"https://a.test/1499"});
  const auto navigations = cef_test::GetNavigations(browser_);
  ASSERT_EQ(navigations.size(), 1000u);
  EXPECT_EQ(navigations.front().url, "https://a.test/500");
  EXPECT_EQ(navigations.back().url, "https://a.test/1499");
  RunPendingWork();
}

// SetPageTitle, SetPageFullscreen and CrashRenderer act as the page would, and each reaches the
// client's handler with no pending work run; ExitFullscreen reports the change as well. The
// termination status is logged as its number, and the non-ASCII title arrives unchanged.
TEST_F(BrowserTest, PageControlsReachTheHandlers) {
  cef_test::SetPageTitle(browser_, "Başlık");
  cef_test::SetPageFullscreen(browser_, true);
  EXPECT_TRUE(browser_->GetHost()->IsFullscreen());
  browser_->GetHost()->ExitFullscreen(true);
  EXPECT_FALSE(browser_->GetHost()->IsFullscreen());
  cef_test::CrashRenderer(browser_, TS_PROCESS_OOM, 7, "out of memory");
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "OnTitleChange " + id_ + " Başlık", "OnFullscreenModeChange " + id_ + " 1",
                      "OnFullscreenModeChange " + id_ + " 0",
                      "OnRenderProcessTerminated " + id_ + " 3 7 out of memory"}));
}

// Records each dismissal as the first chosen path, or "cancelled" for an empty list.
class RecordingDialogCallback : public CefRunFileDialogCallback {
 public:
  void OnFileDialogDismissed(const std::vector<CefString>& file_paths) override {
    answers.push_back(file_paths.empty() ? "cancelled" : file_paths.front().ToString());
  }
  std::vector<std::string> answers;
  IMPLEMENT_REFCOUNTING(RecordingDialogCallback);
};

// AnswerFileDialog returns false when no dialog is open, so each RunFileDialog takes exactly one
// answer, and an empty list answers as a cancel. The dialog's mode, as its number, its title and
// its default path are recorded as host call arguments.
TEST_F(BrowserTest, FileDialogIsAnsweredByTheTest) {
  CefRefPtr<RecordingDialogCallback> callback = new RecordingDialogCallback();
  EXPECT_FALSE(cef_test::AnswerFileDialog(browser_, {"C:\\x.png"}));
  browser_->GetHost()->RunFileDialog(FILE_DIALOG_OPEN, "Resim seç", "", {}, callback);
  EXPECT_TRUE(callback->answers.empty());
  EXPECT_TRUE(cef_test::AnswerFileDialog(browser_, {"C:\\pics\\me.png"}));
  EXPECT_FALSE(cef_test::AnswerFileDialog(browser_, {}));  // answered once
  browser_->GetHost()->RunFileDialog(FILE_DIALOG_OPEN, "Resim seç", "", {}, callback);
  EXPECT_TRUE(cef_test::AnswerFileDialog(browser_, {}));
  EXPECT_EQ(callback->answers, (std::vector<std::string>{"C:\\pics\\me.png", "cancelled"}));
  EXPECT_EQ(cef_test::GetHostCalls(browser_).front().args,
            (std::vector<std::string>{"0", "Resim seç", ""}));
}

// With popups cancelled, RequestPopup returns false after OnBeforePopup, and only the browser from
// SetUp stays live. The log shows the disposition as its number and the gesture and main-frame
// flags as 1.
TEST_F(BrowserTest, CancelledPopupMakesNothing) {
  client_->cancel_popups = true;
  EXPECT_FALSE(cef_test::RequestPopup(browser_, "https://pop.test/", CEF_WOD_NEW_POPUP, true, "w"));
  EXPECT_EQ(log_,
            (std::vector<std::string>{"OnBeforePopup " + id_ +
                                      " https://pop.test/ name=w disposition=5 gesture=1 main=1"}));
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
}

// An allowed popup gives the view delegate a popup browser view. When the delegate does not place
// it, the runtime puts it in a visible window of its own and creates its browser, which records
// the opener's window handle.
TEST_F(BrowserTest, AllowedPopupGetsTheRuntimesWindowUnlessTheDelegatePlacesIt) {
  client_->cancel_popups = false;
  ASSERT_TRUE(cef_test::RequestPopup(browser_, "https://pop.test/"));
  ASSERT_EQ(view_delegate_->popups.size(), 1u);
  EXPECT_EQ(log_[1], "OnPopupBrowserViewCreated devtools=0");
  // Not placed by the delegate: the runtime's own window shows it.
  CefRefPtr<CefBrowser> popup = view_delegate_->popups[0]->GetBrowser();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popup->IsPopup());
  EXPECT_EQ(popup->GetHost()->GetOpenerWindowHandle(), browser_->GetHost()->GetWindowHandle());
  EXPECT_TRUE(view_delegate_->popups[0]->GetWindow()->IsVisible());
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);

  // Placed by the delegate: nothing more until the application adds it.
  view_delegate_->place_popups = true;
  ASSERT_TRUE(cef_test::RequestPopup(browser_, "https://pop2.test/"));
  // A placed popup's view has no browser yet, so the live count stays at two.
  EXPECT_FALSE(view_delegate_->popups[1]->GetBrowser());
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
}

// ShowDevTools hands the devtools view to the view delegate as a popup; HasDevTools becomes true
// only once that view is added to a window, and its browser loads the devtools page. After pending
// work, CloseDevTools has closed the devtools window as well. ShowDevTools is recorded with the
// inspect point's coordinates as its arguments.
TEST_F(BrowserTest, DevToolsOpenAsAPopupOfTheInspectedBrowser) {
  view_delegate_->place_popups = true;
  browser_->GetHost()->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint(3, 4));
  ASSERT_EQ(view_delegate_->popups.size(), 1u);
  EXPECT_EQ(log_, (std::vector<std::string>{"OnPopupBrowserViewCreated devtools=1"}));
  EXPECT_FALSE(browser_->GetHost()->HasDevTools());  // not in a window yet
  CefRefPtr<CefWindow> devtools_window = CefWindow::CreateTopLevelWindow(new TestWindowDelegate());
  devtools_window->AddChildView(view_delegate_->popups[0]);
  EXPECT_TRUE(browser_->GetHost()->HasDevTools());
  CefRefPtr<CefBrowser> devtools = view_delegate_->popups[0]->GetBrowser();
  EXPECT_EQ(cef_test::GetNavigations(devtools).front().url,
            "devtools://devtools/devtools_app.html");

  browser_->GetHost()->CloseDevTools();
  RunPendingWork();
  EXPECT_FALSE(browser_->GetHost()->HasDevTools());
  EXPECT_FALSE(devtools_window->IsValid());
  EXPECT_EQ(cef_test::GetHostCalls(browser_).front().name, "ShowDevTools");
  EXPECT_EQ(cef_test::GetHostCalls(browser_).front().args, (std::vector<std::string>{"3", "4"}));
}

}  // namespace
