#include "startup/browser_app.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "browser/tavrin_handler.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/views/cef_browser_view.h"
#include "include/wrapper/cef_closure_task.h"
#include "startup/instance_names.h"

namespace {

// The top-level windows of this process, with whether each carries the main
// window's property, and their sizes in DIP.
struct TopLevelWindow {
  HWND handle;
  bool is_main;
  CefSize size;
};

std::vector<TopLevelWindow> VisibleTopLevelWindows() {
  std::vector<TopLevelWindow> windows;
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        DWORD pid = 0;
        GetWindowThreadProcessId(window, &pid);
        if (pid != GetCurrentProcessId() || !IsWindowVisible(window)) return TRUE;
        RECT bounds = {};
        GetWindowRect(window, &bounds);
        const UINT dpi = GetDpiForWindow(window);
        reinterpret_cast<std::vector<TopLevelWindow>*>(param)->push_back(
            {window, GetPropW(window, kMainWindowProperty) != nullptr,
             CefSize(MulDiv(bounds.right - bounds.left, 96, dpi),
                     MulDiv(bounds.bottom - bounds.top, 96, dpi))});
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&windows));
  return windows;
}

void RunPendingTasks() {
  while (cef_test::RunPendingTasks() > 0) {
  }
}

TEST(BrowserAppTest, OpensTheInterfaceInTheMainWindowAndClosesEverythingInOrder) {
  cef_test::SetGlobalCommandLine(
      L"tavrin.exe --tavrin-test-instance --tavrin-test-window-size=1000x700");
  CefRefPtr<BrowserApp> app(new BrowserApp("https://example.com/start"));
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, app, nullptr));
  RunPendingTasks();

  ASSERT_NE(TavrinHandler::GetClientInstance(), nullptr);
  std::vector<CefRefPtr<CefBrowser>> browsers = cef_test::GetLiveBrowsers();
  ASSERT_EQ(browsers.size(), 1u);
  CefRefPtr<CefBrowser> ui_browser = browsers[0];
  const auto navigations = cef_test::GetNavigations(ui_browser);
  ASSERT_FALSE(navigations.empty());
  EXPECT_TRUE(
      navigations[0].url.ends_with("/app/src/index.html?open=https%3A%2F%2Fexample.com%2Fstart"))
      << navigations[0].url;

  auto windows = VisibleTopLevelWindows();
  ASSERT_EQ(windows.size(), 1u);
  EXPECT_TRUE(windows[0].is_main);
  EXPECT_EQ(windows[0].size, CefSize(1000, 700));  // the test instance's size switch

  // DevTools of the interface view open in a plain window of their own.
  ui_browser->GetHost()->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint());
  RunPendingTasks();
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
  windows = VisibleTopLevelWindows();
  ASSERT_EQ(windows.size(), 2u);
  const TopLevelWindow& popup = windows[0].is_main ? windows[1] : windows[0];
  EXPECT_FALSE(popup.is_main);
  // Its size in DIP, unless the screen is too small for it at this DPI: then
  // the system keeps it within the screen.
  const UINT dpi = GetDpiForWindow(popup.handle);
  const int screen_height = MulDiv(GetSystemMetrics(SM_CYSCREEN), 96, dpi);
  EXPECT_EQ(popup.size.width, 1200);
  if (760 <= screen_height) {
    EXPECT_EQ(popup.size.height, 760);
  } else {
    EXPECT_LE(popup.size.height, 760);
    EXPECT_GE(popup.size.height, screen_height);
  }

  // The user closes the main window: DevTools close first, then the
  // interface page, then the window; the last browser ends the loop.
  CefRefPtr<CefWindow> main_window = CefBrowserView::GetForBrowser(ui_browser)->GetWindow();
  CefPostTask(TID_UI, base::BindOnce(&cef_test::CloseWindowAsUser, main_window));
  main_window = nullptr;
  ui_browser = nullptr;
  browsers.clear();
  CefRunMessageLoop();

  EXPECT_TRUE(cef_test::GetLiveBrowsers().empty());
  EXPECT_TRUE(VisibleTopLevelWindows().empty());
  CefShutdown();
  app = nullptr;
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
}

}  // namespace
