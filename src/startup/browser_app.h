#ifndef TAVRIN_STARTUP_BROWSER_APP_H_
#define TAVRIN_STARTUP_BROWSER_APP_H_

#include <string>

#include "include/cef_app.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_render_process_handler.h"
#include "include/wrapper/cef_message_router.h"

// The application object. In the browser process it opens the main window
// with the interface page once the runtime is ready; in renderer processes it
// installs the renderer side of the message bridge.
class BrowserApp : public CefApp, public CefBrowserProcessHandler, public CefRenderProcessHandler {
 public:
  explicit BrowserApp(std::string start_url);

  // CefApp:
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() override { return this; }

  // True once OnContextInitialized could not create the main window: the
  // run has nothing to show and must end.
  bool main_window_failed() const { return main_window_failed_; }

  // CefBrowserProcessHandler:
  void OnContextInitialized() override;
  CefRefPtr<CefClient> GetDefaultClient() override;

  // CefRenderProcessHandler:
  void OnWebKitInitialized() override;
  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override;
  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override;
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

 private:
  const std::string start_url_;
  bool main_window_failed_ = false;
  CefRefPtr<CefMessageRouterRendererSide> renderer_router_;

  IMPLEMENT_REFCOUNTING(BrowserApp);
};

#endif  // TAVRIN_STARTUP_BROWSER_APP_H_
