/*
 * Tests how the client's lifetime, its tabs and their overlays hold up while the browser process
 * starts, the main window goes away and the message loop ends. The first two tests drive a whole
 * process through TestBrowserProcess. The third builds the runtime, client and window by hand, so
 * the client keeps a window whose native handle is already gone. TavrinHandlerTestPeer sets the
 * content layout and reads the client's tab map, active tab and browser count.
 */
#include "browser/tavrin_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"
#include "common/random_id.h"
#include "include/views/cef_window_delegate.h"
#include "startup/ui_url.h"

namespace {

namespace fs = std::filesystem;

TEST(TavrinHandlerTest, LivesFromStartUpToItsLastBrowserAndDeletesTheOldSettingsFile) {
  const fs::path profile = fs::temp_directory_path() / ("profile-" + RandomHexId());
  // create_directories returns false for a folder that already exists, so the random id keeps each
  // run on a fresh profile.
  ASSERT_TRUE(fs::create_directories(profile));
  // The temporary stream closes at the end of this statement, so the file is complete before it is
  // checked.
  std::ofstream(profile / "tavrin.config.json") << "{\"theme\":\"dark\"}";
  ASSERT_TRUE(fs::exists(profile / "tavrin.config.json"));

  // No client may be left over from an earlier test, or the checks after start-up would prove
  // nothing.
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
  TestBrowserProcess process;
  // The quotes keep a temporary path that contains spaces inside one switch.
  ASSERT_TRUE(process.Start(L"--tavrin-user-data-dir=\"" + profile.wstring() + L"\""));
  EXPECT_NE(TavrinHandler::GetClientInstance(), nullptr);
  EXPECT_FALSE(fs::exists(profile / "tavrin.config.json"));

  // This is true only when the loop ended once and a loop started afterwards still ran its posted
  // task.
  EXPECT_TRUE(process.CloseAsUserAndRunLoop());
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
  process.Shutdown();
  // The error_code overload keeps a failed cleanup from throwing and failing a test that passed.
  std::error_code ignored;
  fs::remove_all(profile, ignored);
}

TEST(TavrinHandlerTest, TheMainWindowsDestructionDropsItsOverlaysButKeepsTheRecords) {
  TestBrowserProcess process;
  ASSERT_TRUE(process.Start());
  TavrinHandler& handler = process.handler();
  // Tabs opened in a visible 400x300 content area get overlays that can be checked afterwards.
  TavrinHandlerTestPeer::SetLayout(handler, CefRect(0, 0, 400, 300), /*visible=*/true);
  ASSERT_TRUE(handler.OpenUrlInTab("a", "https://a.example/", /*activate=*/true));
  ASSERT_TRUE(handler.OpenUrlInTab("b", "https://b.example/", /*activate=*/false));
  // The test keeps its own reference so it can check the overlay after the client has let go of
  // it.
  CefRefPtr<CefOverlayController> overlay = TavrinHandlerTestPeer::Tabs(handler).at("a").overlay;

  handler.OnMainWindowDestroyed();
  const auto& tabs = TavrinHandlerTestPeer::Tabs(handler);
  ASSERT_EQ(tabs.size(), 2u);
  for (const auto& [id, tab] : tabs) EXPECT_EQ(tab.overlay, nullptr) << id;
  EXPECT_FALSE(overlay->IsValid());
  // Three are the interface browser and the browsers of tabs a and b.
  EXPECT_EQ(TavrinHandlerTestPeer::BrowserCount(handler), 3u);
  overlay = nullptr;

  // The tabs' browsers close with their overlays and take their records.
  TestBrowserProcess::RunTasks();
  // The reference stays bound to the handler's map, so it shows the records removed while the
  // tasks ran.
  EXPECT_TRUE(tabs.empty());
  EXPECT_EQ(TavrinHandlerTestPeer::BrowserCount(handler), 1u);
  // The window itself goes last and takes the interface browser with it.
  DestroyWindow(process.window_handle());
  TestBrowserProcess::RunTasks();
  // A live browser would keep the next loop running forever.
  ASSERT_TRUE(cef_test::GetLiveBrowsers().empty()) << "the loop would not end";
  EXPECT_TRUE(process.RunLoopToEnd());
  process.Shutdown();
}

// Registers its window as the main window and never reports its end, so the
// client keeps a window that can no longer take overlays.
class SilentWindowDelegate : public CefWindowDelegate {
 public:
  SilentWindowDelegate(CefRefPtr<TavrinHandler> handler, CefRefPtr<CefBrowserView> view)
      : handler_(handler), view_(view) {}

  // The client takes this window as its main window before it is shown.
  void OnWindowCreated(CefRefPtr<CefWindow> window) override {
    window->AddChildView(view_);
    handler_->SetMainWindow(window, view_);
    window->Show();
  }
  // It only drops its references, so the client is never told that its main window has ended.
  void OnWindowDestroyed(CefRefPtr<CefWindow> /*window*/) override {
    handler_ = nullptr;
    view_ = nullptr;
  }

 private:
  CefRefPtr<TavrinHandler> handler_;
  CefRefPtr<CefBrowserView> view_;

  IMPLEMENT_REFCOUNTING(SilentWindowDelegate);
};

// The runtime starts without the application object, and the test makes the client itself.
TEST(TavrinHandlerTest, AFailedTabCreationLeavesTheActiveTabAsItWas) {
  ASSERT_TRUE(
      CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), CefSettings(), nullptr, nullptr));
  CefRefPtr<TavrinHandler> handler(new TavrinHandler());
  CefRefPtr<CefWindow> window = CefWindow::CreateTopLevelWindow(new SilentWindowDelegate(
      handler, CefBrowserView::CreateBrowserView(handler, ResolveUiUrl(std::string()),
                                                 CefBrowserSettings(), nullptr, nullptr, nullptr)));
  // The tasks create the window, so OnWindowCreated has run before the layout is set.
  TestBrowserProcess::RunTasks();
  TavrinHandlerTestPeer::SetLayout(*handler, CefRect(0, 0, 400, 300), /*visible=*/true);
  ASSERT_TRUE(handler->OpenUrlInTab("a", "https://a.example/", /*activate=*/true));

  // The native window goes while the client still holds the CefWindow as its main window.
  DestroyWindow(window->GetWindowHandle());
  EXPECT_FALSE(handler->OpenUrlInTab("b", "https://b.example/", /*activate=*/true));
  EXPECT_EQ(TavrinHandlerTestPeer::ActiveTabId(*handler), "a");
  const auto& tabs = TavrinHandlerTestPeer::Tabs(*handler);
  EXPECT_EQ(tabs.count("b"), 0u);
  ASSERT_EQ(tabs.count("a"), 1u);
  // The failed activation of b has not hidden tab a.
  EXPECT_TRUE(tabs.at("a").requestedVisible);

  // Dropping the window lets its browsers close, and with them the tab records.
  window = nullptr;
  TestBrowserProcess::RunTasks();
  EXPECT_TRUE(tabs.empty());
  ASSERT_TRUE(cef_test::GetLiveBrowsers().empty()) << "the loop would not end";
  handler->OnMainWindowDestroyed();  // lets go of the interface view, which holds the client
  handler = nullptr;
  CefRunMessageLoop();  // the last browser has asked it to end
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
  CefShutdown();
}

}  // namespace
