// Closing the main window closes every browser in order and ends the
// application: tabs, popover and DevTools by force, the interface page last,
// then the window; the last browser ends the message loop.

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"

namespace {

using Peer = TavrinHandlerTestPeer;

// tabs is how many tabs are opened before the close; the flags make the first tab refuse to leave,
// or make it ask for a popup while the closing runs.
struct Scenario {
  const char* name;
  int tabs;
  bool first_tab_refuses_to_leave;
  bool popup_while_closing;
};

class ShutdownTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(process_.Start()); }
  void TearDown() override { process_.Shutdown(); }

  TestBrowserProcess process_;
};

class ShutdownScenarioTest : public ShutdownTest, public testing::WithParamInterface<Scenario> {};

// Walks all top-level windows and reports whether any shown one belongs to this process.
bool AnyVisibleWindowOfThisProcess() {
  bool found = false;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid == GetCurrentProcessId() && IsWindowVisible(window)) {
          *reinterpret_cast<bool*>(param) = true;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&found));
  return found;
}

// opened starts true, so the popup check passes only if RequestPopup actually returns false.
struct PopupAttempt {
  CefRefPtr<CefBrowser> opener;
  bool opened = true;
};

TEST_P(ShutdownScenarioTest, ClosingTheMainWindowClosesEveryBrowserAndEndsTheLoopOnce) {
  const Scenario& scenario = GetParam();
  TavrinHandler& handler = process_.handler();
  // Gives the tabs a shown area before they are opened.
  Peer::SetLayout(handler, CefRect(0, 60, 800, 500), /*visible=*/true);
  for (int i = 1; i <= scenario.tabs; ++i) {
    ASSERT_TRUE(handler.OpenUrlInTab("tab-" + std::to_string(i),
                                     "https://site" + std::to_string(i) + ".example/", i == 1));
  }
  TestBrowserProcess::RunTasks();
  // One interface browser plus one per tab.
  ASSERT_EQ(cef_test::GetLiveBrowsers().size(), static_cast<size_t>(1 + scenario.tabs));
  if (scenario.first_tab_refuses_to_leave) {
    cef_test::SetLeavePromptRefuses(process_.TabBrowser("tab-1"), true);
  }

  // The user closes the window; a tab's script asks for a window while the
  // closing runs.
  PopupAttempt popup;
  // The close is posted before the popup request, so the request runs after the closing has begun.
  CefPostTask(TID_UI, base::BindOnce(&cef_test::CloseWindowAsUser, process_.window()));
  if (scenario.popup_while_closing) {
    popup.opener = process_.TabBrowser("tab-1");
    CefPostTask(TID_UI, base::BindOnce(
                            [](PopupAttempt* attempt) {
                              attempt->opened =
                                  cef_test::RequestPopup(attempt->opener, "https://late.example/");
                              // Drops the task's reference to the opener once the request is made.
                              attempt->opener = nullptr;
                            },
                            &popup));
  }
  TestBrowserProcess::RunTasks();

  EXPECT_TRUE(cef_test::GetLiveBrowsers().empty());
  EXPECT_FALSE(AnyVisibleWindowOfThisProcess());
  if (scenario.popup_while_closing) {
    EXPECT_FALSE(popup.opened);
  }
  // Stops here when browsers are still alive, so RunLoopToEnd is not run with browsers left.
  ASSERT_TRUE(cef_test::GetLiveBrowsers().empty()) << "the loop would not end";
  EXPECT_TRUE(process_.RunLoopToEnd());
  // The client went with its last browser, on this thread.
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
}

INSTANTIATE_TEST_SUITE_P(Scenarios, ShutdownScenarioTest,
                         testing::Values(Scenario{"NoTab", 0, false, false},
                                         Scenario{"ThreeTabs", 3, false, false},
                                         Scenario{"TabRefusesToLeave", 2, true, false},
                                         Scenario{"PopupWhileClosing", 1, false, true}),
                         [](const testing::TestParamInfo<Scenario>& param) {
                           return std::string(param.param.name);
                         });

TEST_F(ShutdownTest, AnInterfacePageThatRefusedToUnloadIsAskedAgain) {
  ASSERT_TRUE(process_.handler().OpenUrlInTab("t", "https://site.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> ui_browser = process_.ui_browser();
  cef_test::SetLeavePromptRefuses(ui_browser, true);

  cef_test::CloseWindowAsUser(process_.window());
  TestBrowserProcess::RunTasks();
  // The tab went first; the interface page was asked last and refused.
  ASSERT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
  EXPECT_TRUE(ui_browser->IsValid());
  EXPECT_TRUE(AnyVisibleWindowOfThisProcess());

  cef_test::SetLeavePromptRefuses(ui_browser, false);
  cef_test::CloseWindowAsUser(process_.window());
  TestBrowserProcess::RunTasks();
  const bool all_closed = cef_test::GetLiveBrowsers().empty();
  EXPECT_TRUE(all_closed);
  // Forces the close when the second request failed, so the loop can still end.
  if (!all_closed) ui_browser->GetHost()->CloseBrowser(/*force_close=*/true);
  // Drops the test's reference before the loop is run to its end.
  ui_browser = nullptr;
  EXPECT_TRUE(process_.RunLoopToEnd());
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
}

// The closes that the interface browser was asked for.
std::vector<std::string> CloseCalls(CefRefPtr<CefBrowser> browser) {
  std::vector<std::string> calls;
  for (const cef_test::HostCall& call : cef_test::GetHostCalls(browser)) {
    // Keeps each CloseBrowser call's first argument, the force flag as text.
    if (call.name == "CloseBrowser") calls.push_back(call.args.at(0));
  }
  return calls;
}

TEST_F(ShutdownTest, ARefusingInterfacePageIsAskedAgainOnlyOnceItsEarlierCloseHasRun) {
  CefRefPtr<CefBrowser> ui_browser = process_.ui_browser();
  cef_test::SetLeavePromptRefuses(ui_browser, true);

  // The user closes the window three times before the first close has run.
  for (int i = 0; i < 3; ++i) cef_test::CloseWindowAsUser(process_.window());
  TestBrowserProcess::RunTasks();
  // Three requests before the first close ran give a single non-forced CloseBrowser call.
  EXPECT_EQ(CloseCalls(ui_browser), std::vector<std::string>{"false"});
  EXPECT_TRUE(ui_browser->IsValid());

  // The page refused; the next request asks it again.
  cef_test::CloseWindowAsUser(process_.window());
  TestBrowserProcess::RunTasks();
  // Once the refusal has come back, a new request makes a second call.
  EXPECT_EQ(CloseCalls(ui_browser), (std::vector<std::string>{"false", "false"}));

  cef_test::SetLeavePromptRefuses(ui_browser, false);
  cef_test::CloseWindowAsUser(process_.window());
  // Released before the loop is run to its end, as in the test above.
  ui_browser = nullptr;
  EXPECT_TRUE(process_.RunLoopToEnd());
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
}

}  // namespace
