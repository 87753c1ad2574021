#ifndef CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
#define CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_values.h"
#include "include/internal/cef_types_browser.h"
#include "include/internal/cef_types_content.h"

class CefClient;

// A browser's life. Closing a browser of a browser view runs, in order:
//  1. CloseBrowser(false) or TryCloseBrowser() (often from the window
//     delegate's CanClose): the page's leave prompt runs; when it refuses,
//     closing stops here. CloseBrowser(true) skips the prompt.
//  2. DoClose. Returning false lets the runtime close the browser's host:
//     the window of a child browser view is closed again (its delegate's
//     CanClose, where TryCloseBrowser now answers true); an overlay's view
//     is removed from its window.
//  3. When the host is gone (after the window delegate's OnWindowDestroyed),
//     OnBeforeClose. Release every reference to the browser there.
class CefLifeSpanHandler : public virtual CefBaseRefCounted {
 public:
  typedef cef_window_open_disposition_t WindowOpenDisposition;

  // A page asks for a new window. Return true to cancel it; false creates
  // the popup, with |client|, |settings| and |extra_info| as changed here.
  virtual bool OnBeforePopup(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                             int /*popup_id*/, const CefString& /*target_url*/,
                             const CefString& /*target_frame_name*/,
                             WindowOpenDisposition /*target_disposition*/, bool /*user_gesture*/,
                             const CefPopupFeatures& /*popupFeatures*/,
                             CefWindowInfo& /*windowInfo*/, CefRefPtr<CefClient>& /*client*/,
                             CefBrowserSettings& /*settings*/,
                             CefRefPtr<CefDictionaryValue>& /*extra_info*/,
                             bool* /*no_javascript_access*/) {
    return false;
  }
  // A popup that OnBeforePopup allowed was not created after all.
  virtual void OnBeforePopupAborted(CefRefPtr<CefBrowser> /*browser*/, int /*popup_id*/) {}
  // DevTools are about to open for |browser|; |client|, |settings| and
  // |extra_info| may be changed for the DevTools browser.
  virtual void OnBeforeDevToolsPopup(CefRefPtr<CefBrowser> /*browser*/,
                                     CefWindowInfo& /*windowInfo*/,
                                     CefRefPtr<CefClient>& /*client*/,
                                     CefBrowserSettings& /*settings*/,
                                     CefRefPtr<CefDictionaryValue>& /*extra_info*/,
                                     bool* /*use_default_window*/) {}
  virtual void OnAfterCreated(CefRefPtr<CefBrowser> /*browser*/) {}
  // Return true when the application closes the browser's host itself.
  virtual bool DoClose(CefRefPtr<CefBrowser> /*browser*/) { return false; }
  virtual void OnBeforeClose(CefRefPtr<CefBrowser> /*browser*/) {}
};

#endif  // CEF_INCLUDE_CEF_LIFE_SPAN_HANDLER_H_
