#ifndef CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
#define CEF_INCLUDE_CEF_REQUEST_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/cef_request.h"
#include "include/internal/cef_types_content.h"

// A browser's navigations and its renderer.
class CefRequestHandler : public virtual CefBaseRefCounted {
 public:
  typedef cef_termination_status_t TerminationStatus;

  // Return true to cancel the navigation (its load then fails with
  // ERR_ABORTED).
  virtual bool OnBeforeBrowse(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                              CefRefPtr<CefRequest> /*request*/, bool /*user_gesture*/,
                              bool /*is_redirect*/) {
    return false;
  }
  // A navigation that the user asked to open in a particular way (a link
  // with a middle click, or with Ctrl or Shift); |target_disposition| says
  // where. Return true to cancel it; otherwise it opens as a popup would
  // (CefLifeSpanHandler::OnBeforePopup).
  virtual bool OnOpenURLFromTab(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                                const CefString& /*target_url*/,
                                cef_window_open_disposition_t /*target_disposition*/,
                                bool /*user_gesture*/) {
    return false;
  }
  virtual void OnRenderProcessTerminated(CefRefPtr<CefBrowser> /*browser*/,
                                         TerminationStatus /*status*/, int /*error_code*/,
                                         const CefString& /*error_string*/) {}
};

#endif  // CEF_INCLUDE_CEF_REQUEST_HANDLER_H_
