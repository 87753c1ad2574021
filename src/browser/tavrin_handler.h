#ifndef TAVRIN_BROWSER_TAVRIN_HANDLER_H_
#define TAVRIN_BROWSER_TAVRIN_HANDLER_H_

#include <memory>
#include <string>
#include <vector>

#include "include/cef_client.h"
#include "include/cef_life_span_handler.h"
#include "include/cef_request_handler.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "include/wrapper/cef_message_router.h"
#include "local_ai/local_ai_service.h"

// The one client of the browser process: every browser is made with it, it
// answers the runtime's handler calls and the bridge's queries, and it holds
// the browser's shared state. UI thread only; the last reference is released
// after the last browser has closed.
class TavrinHandler : public CefClient,
                      public CefLifeSpanHandler,
                      public CefRequestHandler,
                      public CefMessageRouterBrowserSide::Handler {
 public:
  TavrinHandler();
  ~TavrinHandler() override;
  TavrinHandler(const TavrinHandler&) = delete;
  TavrinHandler& operator=(const TavrinHandler&) = delete;

  // The instance while it exists, else null.
  static TavrinHandler* GetClientInstance();

  // CefClient:
  CefRefPtr<CefLifeSpanHandler> GetLifeSpanHandler() override { return this; }
  CefRefPtr<CefRequestHandler> GetRequestHandler() override { return this; }
  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override;

  // CefLifeSpanHandler:
  bool OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int popup_id,
                     const CefString& target_url, const CefString& target_frame_name,
                     WindowOpenDisposition target_disposition, bool user_gesture,
                     const CefPopupFeatures& popup_features, CefWindowInfo& window_info,
                     CefRefPtr<CefClient>& client, CefBrowserSettings& settings,
                     CefRefPtr<CefDictionaryValue>& extra_info,
                     bool* no_javascript_access) override;
  void OnAfterCreated(CefRefPtr<CefBrowser> browser) override;
  bool DoClose(CefRefPtr<CefBrowser> browser) override;
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override;

  // CefRequestHandler:
  bool OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                      CefRefPtr<CefRequest> request, bool user_gesture,
                      bool is_redirect) override;
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser, TerminationStatus status,
                                 int error_code, const CefString& error_string) override;

  // The main window and the interface view it hosts.
  void SetMainWindow(CefRefPtr<CefWindow> window, CefRefPtr<CefBrowserView> view);
  void OnMainWindowDestroyed();
  // Whether the main window may close now; while it may not, closes every
  // browser in order, the interface browser last.
  bool CanCloseMainWindow(CefRefPtr<CefBrowser> browser);
  // The main window moved, resized or lost activation.
  void DismissPopoverOnWindowChange();

  // Interface events: a dictionary with a "type", raised as the DOM event
  // "tavrin-cef-event" in the interface page.
  void DispatchUiEvent(CefRefPtr<CefDictionaryValue> event);
  // A URL handed over by a second instance, when the browser opens it.
  void NotifyExternalOpen(const std::string& url);

  bool IsUiBrowser(CefRefPtr<CefBrowser> browser) const;

 private:
  void CloseAllBrowsers();
  void FinishCloseAll();

  std::vector<CefRefPtr<CefBrowser>> browsers;
  CefRefPtr<CefWindow> mainWindow;
  CefRefPtr<CefBrowserView> uiBrowserView;
  std::unique_ptr<LocalAiService> localAi;
  CefRefPtr<CefMessageRouterBrowserSide> messageRouter;
  bool contentVisible = false;
  bool closingAll = false;
  bool uiCloseRequested = false;
  bool mayCloseMainWindow = false;

  IMPLEMENT_REFCOUNTING(TavrinHandler);
};

#endif  // TAVRIN_BROWSER_TAVRIN_HANDLER_H_
