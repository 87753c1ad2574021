#ifndef CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_

#include "include/cef_client.h"
#include "include/internal/cef_types_browser.h"
#include "include/views/cef_view_delegate.h"

class CefBrowser;
class CefBrowserView;

// Told about the browser of a browser view and asked about its popups.
class CefBrowserViewDelegate : public CefViewDelegate {
 public:
  virtual void OnBrowserCreated(CefRefPtr<CefBrowserView> /*browser_view*/,
                                CefRefPtr<CefBrowser> /*browser*/) {}
  virtual void OnBrowserDestroyed(CefRefPtr<CefBrowserView> /*browser_view*/,
                                  CefRefPtr<CefBrowser> /*browser*/) {}
  // The delegate of a popup's browser view; by default this same delegate.
  virtual CefRefPtr<CefBrowserViewDelegate> GetDelegateForPopupBrowserView(
      CefRefPtr<CefBrowserView> /*browser_view*/, const CefBrowserSettings& /*settings*/,
      CefRefPtr<CefClient> /*client*/, bool /*is_devtools*/) {
    return this;
  }
  // True when the delegate gave the popup's view a window; otherwise the
  // runtime puts it into a plain top-level window of its own.
  virtual bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> /*browser_view*/,
                                         CefRefPtr<CefBrowserView> /*popup_browser_view*/,
                                         bool /*is_devtools*/) {
    return false;
  }
  virtual cef_runtime_style_t GetBrowserRuntimeStyle() { return CEF_RUNTIME_STYLE_DEFAULT; }
};

#endif  // CEF_INCLUDE_VIEWS_CEF_BROWSER_VIEW_DELEGATE_H_
