/*
 * Test controls that act on one live browser. Each one looks the given browser up among the live
 * browsers and, if it finds it, forwards the call to that browser's implementation. An unknown or
 * closed browser therefore gives false, null, a default record or no effect. The three record
 * readers instead cast the caller's own reference, so they do not depend on the live list. A few
 * controls only set static switches on the browser, browser view and window implementations.
 */
#include "include/test/cef_test_browser.h"

#include "src/browser_impl.h"
#include "src/browser_view_impl.h"
#include "src/window_impl.h"

namespace cef_test {

namespace {

// The live browser behind |browser|, or none.
BrowserImpl* Find(CefRefPtr<CefBrowser> browser) {
  // A null reference is answered here, so IsSame is never asked about null.
  if (!browser) return nullptr;
  for (const auto& live : LiveBrowsers()) {
    // Matching uses IsSame rather than pointer equality, so any reference that IsSame accepts
    // finds the live implementation.
    if (live->IsSame(browser)) return live.get();
  }
  return nullptr;
}

}  // namespace

// The result is a separate vector of references, so browsers created or closed later do not change
// it.
std::vector<CefRefPtr<CefBrowser>> GetLiveBrowsers() {
  return {LiveBrowsers().begin(), LiveBrowsers().end()};
}

BrowserCreation GetBrowserCreation(CefRefPtr<CefBrowser> browser) {
  BrowserCreation creation;
  const BrowserImpl* impl = Find(browser);
  // An unknown browser yields a default-constructed BrowserCreation.
  if (!impl) return creation;
  const BrowserImpl::Params& params = impl->creation_params();
  creation.background_color = params.settings.background_color;
  // Copy(false) keeps empty children, and the caller gets its own dictionary, so changing it
  // leaves the stored creation params as they were.
  if (params.extra_info) creation.extra_info = params.extra_info->Copy(false);
  creation.request_context = params.request_context;
  return creation;
}

void SetDeferredBrowserCreation(bool defer) { BrowserViewImpl::defer_browser_creation = defer; }

void SetTopLevelWindowsRefused(bool refused) { WindowImpl::refuse_native_windows = refused; }

void SetAutoFinishLoads(bool auto_finish) { BrowserImpl::auto_finish_loads = auto_finish; }

bool FinishLoad(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int http_status_code) {
  BrowserImpl* impl = Find(browser);
  // False for a browser that is not live; otherwise the answer is the implementation's own, for
  // the frame that FrameFor maps the caller's frame to.
  return impl && impl->FinishLoad(impl->FrameFor(frame), http_status_code);
}

bool FailLoad(CefRefPtr<CefBrowser> browser, cef_errorcode_t error_code,
              const std::string& error_text, CefRefPtr<CefFrame> frame) {
  BrowserImpl* impl = Find(browser);
  return impl && impl->FailLoad(impl->FrameFor(frame), error_code, error_text);
}

bool RedirectLoad(CefRefPtr<CefBrowser> browser, const std::string& url,
                  CefRefPtr<CefFrame> frame) {
  BrowserImpl* impl = Find(browser);
  return impl && impl->RedirectLoad(impl->FrameFor(frame), url);
}

void SetPageTitle(CefRefPtr<CefBrowser> browser, const std::string& title) {
  // The void controls do nothing at all for a browser that is not live.
  if (BrowserImpl* impl = Find(browser)) impl->SetTitle(title);
}

void SetPageFullscreen(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  if (BrowserImpl* impl = Find(browser)) impl->SetPageFullscreen(fullscreen);
}

CefRefPtr<CefFrame> AddSubFrame(CefRefPtr<CefBrowser> browser, const std::string& name,
                                const std::string& url) {
  BrowserImpl* impl = Find(browser);
  // Null when the browser is not live.
  return impl ? impl->AddSubFrame(name, url) : nullptr;
}

void SetLeavePromptRefuses(CefRefPtr<CefBrowser> browser, bool refuses) {
  if (BrowserImpl* impl = Find(browser)) impl->SetLeavePromptRefuses(refuses);
}

void CrashRenderer(CefRefPtr<CefBrowser> browser, cef_termination_status_t status, int error_code,
                   const std::string& error_text) {
  if (BrowserImpl* impl = Find(browser)) impl->CrashRenderer(status, error_code, error_text);
}

bool RequestPopup(CefRefPtr<CefBrowser> browser, const std::string& url,
                  cef_window_open_disposition_t disposition, bool user_gesture,
                  const std::string& target_frame_name) {
  BrowserImpl* impl = Find(browser);
  return impl && impl->RequestPopup(url, disposition, user_gesture, target_frame_name);
}

bool AnswerFileDialog(CefRefPtr<CefBrowser> browser, const std::vector<std::string>& paths) {
  BrowserImpl* impl = Find(browser);
  return impl && impl->AnswerFileDialog(paths);
}

void SetDevToolsMethodsRefused(CefRefPtr<CefBrowser> browser, bool refused) {
  if (BrowserImpl* impl = Find(browser)) impl->SetDevToolsMethodsRefused(refused);
}

// The records stay readable after the browser closed, through the caller's
// reference.
std::vector<Navigation> GetNavigations(CefRefPtr<CefBrowser> browser) {
  // A null reference, or a CefBrowser of some other type, gives an empty vector.
  auto* impl = dynamic_cast<BrowserImpl*>(browser.get());
  return impl ? impl->navigations() : std::vector<Navigation>();
}

std::vector<ExecutedScript> GetExecutedScripts(CefRefPtr<CefBrowser> browser) {
  auto* impl = dynamic_cast<BrowserImpl*>(browser.get());
  return impl ? impl->scripts() : std::vector<ExecutedScript>();
}

std::vector<HostCall> GetHostCalls(CefRefPtr<CefBrowser> browser) {
  auto* impl = dynamic_cast<BrowserImpl*>(browser.get());
  return impl ? impl->host_calls() : std::vector<HostCall>();
}

void CloseWindowAsUser(CefRefPtr<CefWindow> window) {
  if (window && window->GetWindowHandle()) {
    // SendMessageW runs the system close command synchronously, taking the same path as a user
    // closing the window. A null window, or one without a native handle, is ignored.
    SendMessageW(window->GetWindowHandle(), WM_SYSCOMMAND, SC_CLOSE, 0);
  }
}

}  // namespace cef_test
