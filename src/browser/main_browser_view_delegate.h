#ifndef TAVRIN_BROWSER_MAIN_BROWSER_VIEW_DELEGATE_H_
#define TAVRIN_BROWSER_MAIN_BROWSER_VIEW_DELEGATE_H_

#include "include/views/cef_browser_view_delegate.h"

// The interface view's delegate: every popup view the runtime makes of it
// (DevTools among them) gets a plain window of its own.
class MainBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  MainBrowserViewDelegate() = default;

  bool OnPopupBrowserViewCreated(CefRefPtr<CefBrowserView> browser_view,
                                 CefRefPtr<CefBrowserView> popup_browser_view,
                                 bool is_devtools) override;
  cef_runtime_style_t GetBrowserRuntimeStyle() override { return CEF_RUNTIME_STYLE_ALLOY; }

 private:
  IMPLEMENT_REFCOUNTING(MainBrowserViewDelegate);
};

// The delegate of tab and popover views.
class OverlayBrowserViewDelegate : public CefBrowserViewDelegate {
 public:
  OverlayBrowserViewDelegate() = default;

  cef_runtime_style_t GetBrowserRuntimeStyle() override { return CEF_RUNTIME_STYLE_ALLOY; }

 private:
  IMPLEMENT_REFCOUNTING(OverlayBrowserViewDelegate);
};

#endif  // TAVRIN_BROWSER_MAIN_BROWSER_VIEW_DELEGATE_H_
