#ifndef CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/cef_values.h"
#include "include/views/cef_browser_view_delegate.h"
#include "include/views/cef_view.h"

// A view that shows a browser. The browser is created when the view is
// added to a window (as a child view or as an overlay) and closes when the
// view leaves its window or the window is destroyed.
class CefBrowserView : public CefView {
 public:
  static CefRefPtr<CefBrowserView> CreateBrowserView(CefRefPtr<CefClient> client,
                                                     const CefString& url,
                                                     const CefBrowserSettings& settings,
                                                     CefRefPtr<CefDictionaryValue> extra_info,
                                                     CefRefPtr<CefRequestContext> request_context,
                                                     CefRefPtr<CefBrowserViewDelegate> delegate);
  // The view that shows |browser|, or none.
  static CefRefPtr<CefBrowserView> GetForBrowser(CefRefPtr<CefBrowser> browser);

  // None before the view is added to a window and after the browser closed.
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Lets the window's accelerators see key events before the page.
  virtual void SetPreferAccelerators(bool prefer_accelerators) = 0;
  virtual cef_runtime_style_t GetRuntimeStyle() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_H_
