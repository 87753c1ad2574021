#ifndef CEF_TESTS_ENGINE_TEST_SUPPORT_H_
#define CEF_TESTS_ENGINE_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <stdexcept>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_engine.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "tests/browser_test_support.h"

// Tests of the runtime with the engine behind its browsers. The test script
// (tests/engine/run_with_engine.sh) starts the engine and the loopback
// fixture pages and names them in the environment.
namespace engine_test {

// Waits are bounded only so that a broken run ends; they end as soon as
// what they wait for has happened.
constexpr int kWaitMs = 60000;

inline std::string Environment(const char* name) {
  const char* value = std::getenv(name);
  return value ? value : "";
}

// A page of the fixture server.
inline std::string FixtureUrl(const std::string& path) {
  return Environment("TAVRIN_FIXTURE_URL") + path;
}

// The file URL of a fixture file, as the program names it (Z: drive).
inline std::string FixtureFileUrl(const std::string& name) {
  std::string path = Environment("TAVRIN_FIXTURE_DIR");
  std::replace(path.begin(), path.end(), '\\', '/');
  return "file:///" + path + "/" + name;
}

// A left click at a point of the render widget, in DIP.
inline void Click(HWND widget, int x_dip, int y_dip) {
  const LPARAM point = MAKELPARAM(views_test::Px(widget, x_dip), views_test::Px(widget, y_dip));
  SendMessageW(widget, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(widget, WM_LBUTTONUP, 0, point);
}

// Presses |key| with Ctrl held, as the user types it: the runtime reads
// the modifiers from the thread's keyboard state.
inline void PressWithCtrl(HWND widget, WPARAM key) {
  BYTE keys[256];
  GetKeyboardState(keys);
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
  SetKeyboardState(keys);
  SendMessageW(widget, WM_KEYDOWN, VK_CONTROL, 1);
  SendMessageW(widget, WM_KEYDOWN, key, 1);
  SendMessageW(widget, WM_KEYUP, key, 1 | (3u << 30));
  keys[VK_CONTROL] = keys[VK_LCONTROL] = 0;
  SetKeyboardState(keys);
  SendMessageW(widget, WM_KEYUP, VK_CONTROL, 1 | (3u << 30));
}

inline bool LogHas(const std::vector<std::string>& log, const std::string& entry) {
  return std::find(log.begin(), log.end(), entry) != log.end();
}

// The entries of |log| that begin with one of |prefixes|, in order.
inline std::vector<std::string> Only(const std::vector<std::string>& log,
                                     const std::vector<std::string>& prefixes) {
  std::vector<std::string> kept;
  for (const std::string& entry : log) {
    for (const std::string& prefix : prefixes) {
      if (entry.rfind(prefix, 0) == 0) {
        kept.push_back(entry);
        break;
      }
    }
  }
  return kept;
}

// Starts the runtime with the engine for each test and shuts it down after.
class EngineTest : public testing::Test {
 protected:
  void SetUp() override {
    client = new views_test::TestClient(&log);
    const std::string url = Environment("TAVRIN_ENGINE_URL");
    ASSERT_FALSE(url.empty()) << "run the engine tests with tests/engine/run_with_engine.sh";
    std::string command_line = "test.exe --engine-devtools-url=" + url;
    // The pixel path, when the engine was started with the pixel helper.
    std::string pixel_file = Environment("TAVRIN_ENGINE_PIXEL_FILE");
    if (!pixel_file.empty()) {
      std::replace(pixel_file.begin(), pixel_file.end(), '/', '\\');
      command_line += " --engine-pixels=Z:" + pixel_file;
    }
    cef_test::SetGlobalCommandLine(CefString(command_line));
    CefSettings settings;
    CefString(&settings.locale) = locale;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, app_, nullptr));
    ASSERT_TRUE(cef_test::EngineRunning());
  }
  void TearDown() override {
    for (const CefRefPtr<CefWindow>& window : windows_) {
      if (window->GetWindowHandle()) window->Close();
    }
    // Popups and the like have windows of their own.
    for (const CefRefPtr<CefBrowser>& browser : cef_test::GetLiveBrowsers()) {
      browser->GetHost()->CloseBrowser(true);
    }
    cef_test::RunUntil([] { return cef_test::GetLiveBrowsers().empty(); }, kWaitMs);
    windows_.clear();
    CefShutdown();
  }

  // The settings' locale for the runtime; a test sets it before SetUp.
  std::string locale;

  // A shown window whose one child view is a browser view for |url| (of
  // |client| unless another is given); the browser exists when it returns.
  // When it cannot be opened the test ends there, failed (the exception is
  // reported as the test's failure), rather than going on with no browser.
  CefRefPtr<CefBrowser> OpenBrowser(const std::string& url, CefSize size = CefSize(800, 600),
                                    CefRefPtr<CefClient> other_client = nullptr) {
    CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
        other_client ? other_client : CefRefPtr<CefClient>(client), url, CefBrowserSettings(),
        nullptr, nullptr, nullptr);
    CefRefPtr<views_test::TestWindowDelegate> delegate = new views_test::TestWindowDelegate();
    delegate->preferred_size = size;
    delegate->on_created = [view](CefRefPtr<CefWindow> window) {
      window->AddChildView(view);
      window->Show();
    };
    CefRefPtr<CefWindow> window = CefWindow::CreateTopLevelWindow(delegate);
    if (!window) throw std::runtime_error("the browser's window could not be created for " + url);
    windows_.push_back(window);
    CefRefPtr<CefBrowser> browser = view->GetBrowser();
    if (!browser) throw std::runtime_error("the view got no browser for " + url);
    return browser;
  }

  // Waits for |browser|'s load to end: its loading state goes back to false.
  bool WaitForLoad(CefRefPtr<CefBrowser> browser, size_t after = 0) {
    const std::string idle = "OnLoadingStateChange " + views_test::Tag(browser) + " loading=0";
    return cef_test::RunUntil(
        [&] {
          for (size_t i = after; i < log.size(); ++i) {
            if (log[i].rfind(idle, 0) == 0) return true;
          }
          return false;
        },
        kWaitMs);
  }

  std::string Evaluate(CefRefPtr<CefBrowser> browser, const std::string& expression,
                       CefRefPtr<CefFrame> frame = nullptr) {
    return cef_test::EvaluateInPage(browser, frame, expression, kWaitMs).value_or("<none>");
  }

  // Every callback of |client|'s handlers, in order; kept by the fixture so
  // that the browsers' last callbacks find it.
  std::vector<std::string> log;
  CefRefPtr<views_test::TestClient> client;
  CefRefPtr<CefApp> app_;
  std::vector<CefRefPtr<CefWindow>> windows_;
};

}  // namespace engine_test

#endif  // CEF_TESTS_ENGINE_TEST_SUPPORT_H_
