#ifndef TAVRIN_BROWSER_TEST_BROWSER_PROCESS_H_
#define TAVRIN_BROWSER_TEST_BROWSER_PROCESS_H_

#include <string>
#include <vector>

#include "browser/tavrin_handler.h"
#include "browser/tavrin_handler_test_peer.h"
#include "include/cef_app.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/views/cef_browser_view.h"
#include "include/wrapper/cef_closure_task.h"
#include "startup/browser_app.h"

// The whole browser process inside a test: the runtime with the application
// object, the main window and the interface page, on this thread.
class TestBrowserProcess {
 public:
  // Starts it with the test instance's switches and |extra_switches|; false
  // when the runtime did not start or made no interface browser.
  bool Start(const std::wstring& extra_switches = std::wstring()) {
    cef_test::SetGlobalCommandLine(
        L"tavrin.exe --tavrin-test-instance "
        L"--tavrin-test-window-size=1000x700 " +
        extra_switches);
    app_ = new BrowserApp(std::string());
    if (!CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), CefSettings(), app_, nullptr)) {
      return false;
    }
    RunTasks();
    handler_ = TavrinHandler::GetClientInstance();
    const std::vector<CefRefPtr<CefBrowser>> browsers = cef_test::GetLiveBrowsers();
    if (!handler_ || browsers.size() != 1) return false;
    ui_browser_ = browsers[0];
    return true;
  }

  // Runs every task that is due, those they post included.
  static void RunTasks() {
    while (cef_test::RunPendingTasks() > 0) {
    }
  }

  TavrinHandler& handler() const { return *handler_; }
  CefRefPtr<CefBrowser> ui_browser() const { return ui_browser_; }
  CefRefPtr<CefWindow> window() const {
    return CefBrowserView::GetForBrowser(ui_browser_)->GetWindow();
  }
  HWND window_handle() const { return window()->GetWindowHandle(); }

  // The browser of a tab, or none.
  CefRefPtr<CefBrowser> TabBrowser(const std::string& tab_id) const;

  // The scripts run in the interface page that raised an event of |type|.
  std::vector<std::string> UiEvents(const std::string& type) const {
    std::vector<std::string> events;
    for (const auto& script : cef_test::GetExecutedScripts(ui_browser_)) {
      if (script.code.find("\"type\":\"" + type + "\"") != std::string::npos) {
        events.push_back(script.code);
      }
    }
    return events;
  }

  // The user closes the main window; the message loop runs until it ends.
  // True when it ended exactly once: a later loop still runs its tasks.
  bool CloseAsUserAndRunLoop() {
    CefPostTask(TID_UI, base::BindOnce(&cef_test::CloseWindowAsUser, window()));
    return RunLoopToEnd();
  }

  // Lets go of everything the test held and runs the message loop until the
  // browser ends it; true when it ended exactly once.
  bool RunLoopToEnd() {
    ui_browser_ = nullptr;
    handler_ = nullptr;
    CefRunMessageLoop();
    client_gone_when_loop_ended_ = TavrinHandler::GetClientInstance() == nullptr;
    bool later_task_ran = false;
    CefPostTask(TID_UI, base::BindOnce(
                            [](bool* ran) {
                              *ran = true;
                              CefQuitMessageLoop();
                            },
                            &later_task_ran));
    CefRunMessageLoop();
    return later_task_ran;
  }

  // Whether the client was gone as soon as the loop had ended, before any
  // task posted meanwhile ran.
  bool client_gone_when_loop_ended() const { return client_gone_when_loop_ended_; }

  void Shutdown() {
    ui_browser_ = nullptr;
    handler_ = nullptr;
    CefShutdown();
    app_ = nullptr;
  }

 private:
  CefRefPtr<BrowserApp> app_;
  TavrinHandler* handler_ = nullptr;
  CefRefPtr<CefBrowser> ui_browser_;
  bool client_gone_when_loop_ended_ = false;
};

inline CefRefPtr<CefBrowser> TestBrowserProcess::TabBrowser(const std::string& tab_id) const {
  return handler_->BrowserOfTab(tab_id);
}

#endif  // TAVRIN_BROWSER_TEST_BROWSER_PROCESS_H_
