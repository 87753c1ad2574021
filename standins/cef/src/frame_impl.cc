/*
 * Implements a frame that forwards its work to the owning browser. Loads, scripts, call records
 * and editing commands go to the browser or its engine page, and process messages go either to the
 * renderer link or straight to the client. Every action first checks IsValid, so a frame that is
 * orphaned or belongs to a closed browser does nothing.
 */
#include "src/frame_impl.h"

#include "src/browser_impl.h"
#include "src/engine/engine_page.h"
#include "src/renderer_link.h"

FrameImpl::FrameImpl(BrowserImpl* browser, std::string identifier, std::string name, bool is_main)
    : browser_(browser),
      identifier_(std::move(identifier)),
      name_(std::move(name)),
      is_main_(is_main) {}

bool FrameImpl::IsValid() { return browser_ && !browser_->closed(); }

void FrameImpl::LoadURL(const CefString& url) {
  if (IsValid()) browser_->Navigate(this, url.ToString(), "load", std::nullopt);
}

void FrameImpl::ExecuteJavaScript(const CefString& code, const CefString& script_url,
                                  int start_line) {
  if (IsValid()) browser_->ExecuteScript(*this, code, script_url, start_line);
}

// Frames form only two levels: any frame that is not the main frame has the main frame as its
// parent.
CefRefPtr<CefFrame> FrameImpl::GetParent() {
  if (is_main_ || !browser_) return nullptr;
  return browser_->GetMainFrame();
}

CefRefPtr<CefBrowser> FrameImpl::GetBrowser() { return browser_; }

void FrameImpl::Record(const char* name) {
  if (IsValid()) browser_->RecordHostCall(name, {}, identifier_);
}

void FrameImpl::Edit(const char* name, const char* command) {
  if (!IsValid()) return;
  // The call is recorded even when there is no engine page; the edit itself needs the page.
  Record(name);
  if (engine::EnginePage* page = browser_->engine_page()) page->Edit(this, command);
}

void FrameImpl::SendProcessMessage(CefProcessId target_process,
                                   CefRefPtr<CefProcessMessage> message) {
  if (!IsValid() || !message) return;
  CefRefPtr<CefBrowser> browser = browser_;
  // A message for the renderer goes through the renderer link; any other target is handed to the
  // client as if the renderer had sent it.
  if (target_process == PID_RENDERER) {
    renderer_link::SendToRenderer(browser, this, message);
    return;
  }
  // From the frame's renderer: the browser process hands it to the client.
  CefRefPtr<CefClient> client = browser_->GetClient();
  if (client) client->OnProcessMessageReceived(browser, this, PID_RENDERER, message);
}
