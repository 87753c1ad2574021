/*
 * Checks the order of close events for a views window that hosts one browser view, as the test
 * client and delegates write them into the shared log. SetUp builds a window whose CanClose asks
 * the browser with TryCloseBrowser and a client that quits the loop when the last live browser
 * reaches OnBeforeClose. Each test starts one kind of close: as a user, with a refusing leave
 * prompt, forced on an overlay browser, with DoClose answering true, or without asking. It then
 * runs the loop and compares the log with the exact expected sequence. TearDown force-closes any
 * browsers left and expects none to remain alive.
 */
#include <gtest/gtest.h>

#include "tests/runtime_fixture.h"

#include "include/test/cef_test_browser.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "tests/browser_test_support.h"

namespace {

using views_test::RunLoopUntilQuit;
using views_test::RunPendingWork;
using views_test::Tag;
using views_test::TestBrowserViewDelegate;
using views_test::TestClient;
using views_test::TestWindowDelegate;

// The usual application: the window hosts one browser view and may close
// once its browser agrees; the last OnBeforeClose ends the loop.
class CloseSequenceTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    // The check runs while the closing browser still counts as live, so with an overlay browser
    // open the loop keeps going until the main browser closes as well.
    client_->on_before_close = [](CefRefPtr<CefBrowser>) {
      if (cef_test::GetLiveBrowsers().size() == 1) CefQuitMessageLoop();
    };
    view_ = CefBrowserView::CreateBrowserView(client_, "https://ui.test/", CefBrowserSettings(),
                                              nullptr, nullptr, view_delegate_);
    window_delegate_->on_created = [this](CefRefPtr<CefWindow> window) {
      window->AddChildView(view_);
      window->Show();
    };
    // The window may close only once its browser agrees. While the browser is still running its
    // own close, TryCloseBrowser answers false, so the first CanClose is refused; once that close
    // is done, the next CanClose gets true. A view that has no browser left lets the window close
    // at once.
    window_delegate_->can_close = [this](CefRefPtr<CefWindow>) {
      CefRefPtr<CefBrowser> browser = view_->GetBrowser();
      return !browser || browser->GetHost()->TryCloseBrowser();
    };
    window_ = CefWindow::CreateTopLevelWindow(window_delegate_);
    ASSERT_TRUE(window_);
    // The browser is kept here so tests can still check it after the view has let it go.
    browser_ = view_->GetBrowser();
    ASSERT_TRUE(browser_);
    // Lets the work of creation run, then empties the log, so each test sees only the events of
    // its own close.
    RunPendingWork();
    log_.clear();
  }

  void TearDown() override {
    // Forced closes skip leave prompts, so even a test that left a refusing prompt or an open
    // overlay ends with no browser. The window is closed only if it still exists.
    for (const auto& browser : cef_test::GetLiveBrowsers()) browser->GetHost()->CloseBrowser(true);
    RunPendingWork();
    if (window_->IsValid()) window_->Close();
    RunPendingWork();
    EXPECT_TRUE(cef_test::GetLiveBrowsers().empty());
    RuntimeTest::TearDown();
  }

  std::vector<std::string> log_;
  CefRefPtr<TestClient> client_ = new TestClient(&log_);
  CefRefPtr<TestBrowserViewDelegate> view_delegate_ = new TestBrowserViewDelegate(&log_);
  CefRefPtr<TestWindowDelegate> window_delegate_ = new TestWindowDelegate(&log_);
  CefRefPtr<CefBrowserView> view_;
  CefRefPtr<CefWindow> window_;
  CefRefPtr<CefBrowser> browser_;
};

TEST_F(CloseSequenceTest, UserCloseRunsTheWholeSequenceToTheEndOfTheLoop) {
  const HWND hwnd = window_->GetWindowHandle();
  cef_test::CloseWindowAsUser(window_);
  // The window is still there right after the user's close, because its closing waits for the
  // browser.
  EXPECT_TRUE(IsWindow(hwnd));
  ASSERT_TRUE(RunLoopUntilQuit());
  const std::string id = Tag(browser_);
  // First the window asks and is refused, the browser's DoClose follows, and the window asks again
  // and agrees. Only after the window is destroyed do the browser's OnBeforeClose and destruction
  // come.
  EXPECT_EQ(log_, (std::vector<std::string>{"CanClose false", "DoClose " + id, "CanClose true",
                                            "OnWindowClosing", "OnWindowDestroyed",
                                            "OnBeforeClose " + id, "OnBrowserDestroyed " + id}));
  EXPECT_FALSE(IsWindow(hwnd));
  EXPECT_FALSE(view_->GetBrowser());
  EXPECT_FALSE(browser_->IsValid());
}

TEST_F(CloseSequenceTest, RefusedLeavePromptKeepsTheWindowUntilThePageAgrees) {
  // With the page refusing to leave, only the refused CanClose is logged and no DoClose follows.
  // The window stays visible, and a direct TryCloseBrowser also fails without making the browser
  // ready to close.
  cef_test::SetLeavePromptRefuses(browser_, true);
  cef_test::CloseWindowAsUser(window_);
  RunPendingWork();
  EXPECT_EQ(log_, (std::vector<std::string>{"CanClose false"}));
  EXPECT_TRUE(window_->IsValid());
  EXPECT_TRUE(window_->IsVisible());
  EXPECT_FALSE(browser_->GetHost()->TryCloseBrowser());
  RunPendingWork();
  EXPECT_FALSE(browser_->GetHost()->IsReadyToBeClosed());
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);

  // Once the page agrees, a programmatic Close runs all the way to the end of the loop, and the
  // last event is the browser's destruction.
  cef_test::SetLeavePromptRefuses(browser_, false);
  window_->Close();
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_FALSE(window_->IsValid());
  EXPECT_EQ(log_.back(), "OnBrowserDestroyed " + Tag(browser_));
}

TEST_F(CloseSequenceTest, ForcedCloseOfAnOverlayBrowserRemovesItsViewAndSkipsThePrompt) {
  CefRefPtr<CefBrowserView> tab = CefBrowserView::CreateBrowserView(
      client_, "https://tab.test/", CefBrowserSettings(), nullptr, nullptr, view_delegate_);
  CefRefPtr<CefOverlayController> overlay =
      window_->AddOverlayView(tab, CEF_DOCKING_MODE_CUSTOM, true);
  CefRefPtr<CefBrowser> tab_browser = tab->GetBrowser();
  ASSERT_TRUE(tab_browser);
  // The overlay's own window is the parent of the tab browser's window; it must be gone after the
  // close.
  const HWND overlay_window = GetParent(tab_browser->GetHost()->GetWindowHandle());
  RunPendingWork();
  cef_test::SetLeavePromptRefuses(tab_browser, true);
  // The main browser stays alive here, so the loop must end on this one browser's close alone. A
  // forced close asks no CanClose and shows no prompt, even though the prompt refuses.
  client_->on_before_close = [](CefRefPtr<CefBrowser>) { CefQuitMessageLoop(); };
  log_.clear();

  tab_browser->GetHost()->CloseBrowser(true);
  ASSERT_TRUE(RunLoopUntilQuit());
  const std::string id = Tag(tab_browser);
  EXPECT_EQ(log_, (std::vector<std::string>{"DoClose " + id, "OnBeforeClose " + id,
                                            "OnBrowserDestroyed " + id}));
  RunPendingWork();
  EXPECT_FALSE(overlay->IsValid());
  EXPECT_FALSE(IsWindow(overlay_window));
  EXPECT_FALSE(tab->GetBrowser());
  EXPECT_TRUE(window_->IsValid());  // only the overlay went
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
}

TEST_F(CloseSequenceTest, DoCloseTrueLeavesTheHostToTheApplication) {
  CefRefPtr<CefBrowserView> tab = CefBrowserView::CreateBrowserView(
      client_, "", CefBrowserSettings(), nullptr, nullptr, view_delegate_);
  CefRefPtr<CefOverlayController> overlay =
      window_->AddOverlayView(tab, CEF_DOCKING_MODE_CUSTOM, true);
  CefRefPtr<CefBrowser> tab_browser = tab->GetBrowser();
  // With DoClose answering true the application takes over the host: only DoClose is logged, the
  // overlay stays, and TryCloseBrowser then answers true. Destroying the overlay is what finishes
  // the browser.
  client_->do_close_answer = true;
  log_.clear();

  tab_browser->GetHost()->CloseBrowser(false);
  RunPendingWork();
  EXPECT_EQ(log_, (std::vector<std::string>{"DoClose " + Tag(tab_browser)}));
  EXPECT_TRUE(overlay->IsValid());
  EXPECT_TRUE(tab_browser->GetHost()->TryCloseBrowser());

  overlay->Destroy();
  RunPendingWork();
  EXPECT_EQ(log_.back(), "OnBrowserDestroyed " + Tag(tab_browser));
  EXPECT_FALSE(tab_browser->IsValid());
}

TEST_F(CloseSequenceTest, WindowThatClosesWithoutAskingTakesItsBrowserAlong) {
  // With no CanClose handler, the window closes without asking the browser and logs no DoClose;
  // the window's destruction closes its browser after it.
  window_delegate_->can_close = nullptr;  // default: may close
  window_->Close();
  ASSERT_TRUE(RunLoopUntilQuit());
  const std::string id = Tag(browser_);
  EXPECT_EQ(log_, (std::vector<std::string>{"CanClose true", "OnWindowClosing", "OnWindowDestroyed",
                                            "OnBeforeClose " + id, "OnBrowserDestroyed " + id}));
}

TEST_F(CloseSequenceTest, OverlaysDestroyedWhileTheirWindowGoesCloseTheirBrowsersToo) {
  CefRefPtr<CefBrowserView> tab = CefBrowserView::CreateBrowserView(
      client_, "", CefBrowserSettings(), nullptr, nullptr, view_delegate_);
  CefRefPtr<CefOverlayController> overlay =
      window_->AddOverlayView(tab, CEF_DOCKING_MODE_CUSTOM, true);
  CefRefPtr<CefBrowser> tab_browser = tab->GetBrowser();
  window_delegate_->can_close = nullptr;
  // The overlay is destroyed from inside the window's destruction. The expected log closes the
  // overlay's browser before the window's own browser.
  window_delegate_->on_destroyed = [&overlay](CefRefPtr<CefWindow>) {
    EXPECT_TRUE(overlay->IsValid());
    overlay->Destroy();
  };
  log_.clear();
  window_->Close();
  ASSERT_TRUE(RunLoopUntilQuit());
  EXPECT_FALSE(overlay->IsValid());
  EXPECT_FALSE(tab_browser->IsValid());
  EXPECT_FALSE(browser_->IsValid());
  EXPECT_EQ(log_, (std::vector<std::string>{
                      "CanClose true", "OnWindowClosing", "OnWindowDestroyed",
                      "OnBeforeClose " + Tag(tab_browser), "OnBrowserDestroyed " + Tag(tab_browser),
                      "OnBeforeClose " + Tag(browser_), "OnBrowserDestroyed " + Tag(browser_)}));
}

}  // namespace
