#ifndef CEF_INCLUDE_TEST_CEF_TEST_BROWSER_H_
#define CEF_INCLUDE_TEST_CEF_TEST_BROWSER_H_

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_request_context.h"
#include "include/cef_values.h"
#include "include/internal/cef_types_content.h"
#include "include/views/cef_window.h"

// Controls for tests: they play the part of pages, renderers and users
// around the simulated browsers. Call them on the UI thread. Strings are
// UTF-8.
namespace cef_test {

// A navigation a browser was asked for, in the order asked.
struct Navigation {
  std::string frame_id;
  std::string url;
  // "load", "back", "forward", "reload", "reload-ignore-cache" or "redirect".
  std::string kind;
};

// A script run in a frame through CefFrame::ExecuteJavaScript.
struct ExecutedScript {
  std::string frame_id;
  std::string code;
  std::string script_url;
  int start_line = 0;
};

// A call on a browser's host or frame: "Print", "ShowDevTools",
// "CloseDevTools", "StartDownload" (url), "Find" (text, forward, match case,
// find next), "StopFinding" (clear selection), "RunFileDialog" (mode, title,
// default path), "ExecuteDevToolsMethod" (message id, 0 when refused,
// method, parameters as compact JSON, "{}" for none), "SetFocus" (focus),
// "SetZoomLevel" (level, shortest form), "CloseBrowser" (force), "StopLoad",
// "ExitFullscreen", and per frame "Copy", "Cut", "Paste", "SelectAll",
// "Undo", "Redo", "Delete". Flags are "true"/"false".
struct HostCall {
  std::string name;
  std::string frame_id;  // for frame calls; empty otherwise
  std::vector<std::string> args;
};

// What a browser was made with.
struct BrowserCreation {
  cef_color_t background_color = 0;
  // A copy of the extra information; null when none was given.
  CefRefPtr<CefDictionaryValue> extra_info;
  // As given; null when the browser uses the global context.
  CefRefPtr<CefRequestContext> request_context;
};

// Every browser created and not yet closed, in creation order.
std::vector<CefRefPtr<CefBrowser>> GetLiveBrowsers();
// How a live browser was made; all empty for any other.
BrowserCreation GetBrowserCreation(CefRefPtr<CefBrowser> browser);
// With deferral on, a browser view added to a window gets its browser in a
// task of its own, as CEF creates browsers asynchronously; off by default.
void SetDeferredBrowserCreation(bool defer);

// Loads stay in progress until a control below ends them. With auto-finish
// on, every load that starts finishes (status 200) in a task of its own.
void SetAutoFinishLoads(bool auto_finish);
// End the load in progress in |frame| (the main frame when none); false when
// that frame is not loading.
bool FinishLoad(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame = nullptr,
                int http_status_code = 200);
bool FailLoad(CefRefPtr<CefBrowser> browser, cef_errorcode_t error_code,
              const std::string& error_text, CefRefPtr<CefFrame> frame = nullptr);
// The server redirects the load in progress to |url|.
bool RedirectLoad(CefRefPtr<CefBrowser> browser, const std::string& url,
                  CefRefPtr<CefFrame> frame = nullptr);

// The page sets its title.
void SetPageTitle(CefRefPtr<CefBrowser> browser, const std::string& title);
// The page enters or leaves fullscreen.
void SetPageFullscreen(CefRefPtr<CefBrowser> browser, bool fullscreen);
// Adds a loaded sub-frame to the main frame.
CefRefPtr<CefFrame> AddSubFrame(CefRefPtr<CefBrowser> browser, const std::string& name,
                                const std::string& url);
// The page's leave prompt (beforeunload) refuses every non-forced close.
void SetLeavePromptRefuses(CefRefPtr<CefBrowser> browser, bool refuses);
// The browser's renderer process ends.
void CrashRenderer(CefRefPtr<CefBrowser> browser,
                   cef_termination_status_t status = TS_PROCESS_CRASHED, int error_code = 1,
                   const std::string& error_text = "crashed");
// The page opens |url| in a new window (window.open or a link target).
// True when a popup was created, false when the application cancelled it.
bool RequestPopup(CefRefPtr<CefBrowser> browser, const std::string& url,
                  cef_window_open_disposition_t disposition = CEF_WOD_NEW_FOREGROUND_TAB,
                  bool user_gesture = true, const std::string& target_frame_name = "");
// The user answers the file dialog that RunFileDialog opened (no paths:
// cancelled). False when no dialog is open.
bool AnswerFileDialog(CefRefPtr<CefBrowser> browser, const std::vector<std::string>& paths);
// While |refused|, ExecuteDevToolsMethod sends nothing and answers 0, as
// when the engine cannot take the call.
void SetDevToolsMethodsRefused(CefRefPtr<CefBrowser> browser, bool refused);

std::vector<Navigation> GetNavigations(CefRefPtr<CefBrowser> browser);
std::vector<ExecutedScript> GetExecutedScripts(CefRefPtr<CefBrowser> browser);
std::vector<HostCall> GetHostCalls(CefRefPtr<CefBrowser> browser);

// The user presses the window's system close button.
void CloseWindowAsUser(CefRefPtr<CefWindow> window);
// While refused, CefWindow::CreateTopLevelWindow fails as when the system
// refuses the native window: it returns null and calls no delegate method.
// Off by default; CefShutdown turns it off.
void SetTopLevelWindowsRefused(bool refused);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_BROWSER_H_
