/*
 * Implements the application object for both kinds of process. In the browser process,
 * OnContextInitialized creates the interface view for the page resolved from the start URL and
 * opens the main window around it, recording a failure for the caller to check. In renderer
 * processes, OnWebKitInitialized creates the renderer side of the message router. The context and
 * message callbacks forward to that router only once it exists.
 */
#include "startup/browser_app.h"

#include <windows.h>

#include <shobjidl.h>

#include <cstdio>

#include "bridge/router_config.h"
#include "browser/main_browser_view_delegate.h"
#include "browser/main_window_delegate.h"
#include "browser/tavrin_handler.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "startup/ui_url.h"

BrowserApp::BrowserApp(std::string start_url) : start_url_(std::move(start_url)) {}

void BrowserApp::OnContextInitialized() {
  // Set before any window is created, so that the windows of this process share one taskbar
  // identity.
  SetCurrentProcessExplicitAppUserModelID(L"Halvo.Tavrin");

  CefRefPtr<TavrinHandler> handler(new TavrinHandler());
  const CefBrowserSettings settings;
  CefRefPtr<CefBrowserView> ui_view = CefBrowserView::CreateBrowserView(
      handler, ResolveUiUrl(start_url_), settings, /*extra_info=*/nullptr,
      /*request_context=*/nullptr, new MainBrowserViewDelegate());
  // The window registers itself with the handler once it exists.
  if (!CefWindow::CreateTopLevelWindow(
          new MainWindowDelegate(ui_view, handler, /*is_main=*/true))) {
    // The caller reads this right after CefInitialize returns and then shuts down instead of
    // entering the message loop.
    main_window_failed_ = true;
    std::fputs("Tavrin: the main window could not be created; start-up ends.\n", stderr);
  }
}

CefRefPtr<CefClient> BrowserApp::GetDefaultClient() { return TavrinHandler::GetClientInstance(); }

void BrowserApp::OnWebKitInitialized() {
  renderer_router_ = CefMessageRouterRendererSide::Create(MakeBridgeRouterConfig());
}

void BrowserApp::OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                  CefRefPtr<CefV8Context> context) {
  if (renderer_router_) renderer_router_->OnContextCreated(browser, frame, context);
}

void BrowserApp::OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefV8Context> context) {
  if (renderer_router_) renderer_router_->OnContextReleased(browser, frame, context);
}

bool BrowserApp::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                          CefProcessId source_process,
                                          CefRefPtr<CefProcessMessage> message) {
  // Reports the message as not handled while the router has not been created yet.
  return renderer_router_ &&
         renderer_router_->OnProcessMessageReceived(browser, frame, source_process, message);
}
