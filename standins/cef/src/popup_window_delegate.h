#ifndef CEF_SRC_POPUP_WINDOW_DELEGATE_H_
#define CEF_SRC_POPUP_WINDOW_DELEGATE_H_

#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"

// The plain window the runtime gives a popup's browser view when the
// opener's view delegate did not place it. It closes once its browser
// agrees.
class PopupWindowDelegate : public CefWindowDelegate {
 public:
  explicit PopupWindowDelegate(CefRefPtr<CefBrowserView> view) : view_(view) {}

  CefSize GetPreferredSize(CefRefPtr<CefView> /*view*/) override { return CefSize(800, 600); }
  void OnWindowCreated(CefRefPtr<CefWindow> window) override {
    window->AddChildView(view_);
    window->Show();
  }
  void OnWindowDestroyed(CefRefPtr<CefWindow> /*window*/) override { view_ = nullptr; }
  bool CanClose(CefRefPtr<CefWindow> /*window*/) override {
    CefRefPtr<CefBrowser> browser = view_ ? view_->GetBrowser() : nullptr;
    return !browser || browser->GetHost()->TryCloseBrowser();
  }

 private:
  CefRefPtr<CefBrowserView> view_;
  IMPLEMENT_REFCOUNTING(PopupWindowDelegate);
};

#endif  // CEF_SRC_POPUP_WINDOW_DELEGATE_H_
