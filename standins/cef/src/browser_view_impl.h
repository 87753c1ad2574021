#ifndef CEF_SRC_BROWSER_VIEW_IMPL_H_
#define CEF_SRC_BROWSER_VIEW_IMPL_H_

#include <windows.h>

#include <optional>

#include "include/views/cef_browser_view.h"
#include "src/engine/opened_window.h"
#include "src/win_handles.h"

class BrowserImpl;
class WindowImpl;

// A browser view: a child window of its top-level window ("Chrome_WidgetWin_0")
// that holds the browser's render widget. The native window and the browser
// exist while the view is part of a window.
class BrowserViewImpl : public CefBrowserView {
 public:
  BrowserViewImpl(CefRefPtr<CefClient> client, const CefString& url,
                  const CefBrowserSettings& settings, CefRefPtr<CefDictionaryValue> extra_info,
                  CefRefPtr<CefRequestContext> request_context,
                  CefRefPtr<CefBrowserViewDelegate> delegate);
  ~BrowserViewImpl() override;

  // CefView
  CefRefPtr<CefBrowserView> AsBrowserView() override { return this; }
  CefRefPtr<CefPanel> AsPanel() override { return nullptr; }
  CefString GetTypeString() override { return "BrowserView"; }
  bool IsValid() override { return true; }
  bool IsAttached() override { return window_ != nullptr; }
  bool IsSame(CefRefPtr<CefView> that) override { return that.get() == this; }
  CefRefPtr<CefViewDelegate> GetDelegate() override { return delegate_.get(); }
  CefRefPtr<CefWindow> GetWindow() override;
  int GetID() override { return id_; }
  void SetID(int id) override { id_ = id; }
  CefRefPtr<CefView> GetParentView() override;
  void SetBounds(const CefRect& bounds) override;
  CefRect GetBounds() override { return bounds_; }
  CefRect GetBoundsInScreen() override;
  void SetSize(const CefSize& size) override;
  CefSize GetSize() override { return CefSize(bounds_.width, bounds_.height); }
  void SetPosition(const CefPoint& position) override;
  CefPoint GetPosition() override { return CefPoint(bounds_.x, bounds_.y); }
  CefSize GetPreferredSize() override;
  CefSize GetMinimumSize() override;
  CefSize GetMaximumSize() override;
  void SetVisible(bool visible) override;
  bool IsVisible() override { return visible_; }
  bool IsDrawn() override;
  void SetEnabled(bool enabled) override;
  bool IsEnabled() override { return enabled_; }
  void SetFocusable(bool focusable) override { focusable_ = focusable; }
  bool IsFocusable() override { return focusable_; }
  bool HasFocus() override;
  void RequestFocus() override;
  void SetBackgroundColor(cef_color_t color) override { background_color_ = color; }
  cef_color_t GetBackgroundColor() override { return background_color_; }

  // CefBrowserView
  CefRefPtr<CefBrowser> GetBrowser() override;
  void SetPreferAccelerators(bool prefer_accelerators) override {
    prefer_accelerators_ = prefer_accelerators;
  }
  cef_runtime_style_t GetRuntimeStyle() override;

  // Makes the view a popup of the browser whose render widget is
  // |opener_window| (a DevTools view when |is_devtools|).
  void SetOpener(HWND opener_window, bool is_devtools);
  // The view's browser adopts the engine's page |window| instead of loading
  // the URL in a page of its own.
  void SetEngineWindow(const engine::OpenedWindow& window) { engine_window_ = window; }
  // Puts the view into |window| (over its content when |overlay|): creates
  // the native window and the browser.
  void AttachTo(WindowImpl* window, bool overlay);
  // Takes the view out of its window; the browser's host is gone.
  void Detach();
  // Test control: views added to a window get their browser in a task of its
  // own, as CEF creates browsers asynchronously.
  static bool defer_browser_creation;
  // The browser has closed; the view lets it go.
  void OnBrowserClosed();
  CefRefPtr<CefBrowserViewDelegate> delegate() const { return delegate_; }
  WindowImpl* window() const { return window_; }
  bool is_overlay() const { return overlay_; }
  HWND hwnd() const { return hwnd_.get(); }

 private:
  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void PlaceNativeWindow();
  // Creates the browser while the view is in a window and has none.
  void CreateBrowser();

  CefRefPtr<CefClient> client_;
  CefString url_;
  CefBrowserSettings settings_;
  CefRefPtr<CefDictionaryValue> extra_info_;
  CefRefPtr<CefRequestContext> request_context_;
  CefRefPtr<CefBrowserViewDelegate> delegate_;
  HWND opener_window_ = nullptr;
  bool is_popup_ = false;
  bool is_devtools_ = false;
  std::optional<engine::OpenedWindow> engine_window_;  // until the browser takes it
  WindowImpl* window_ = nullptr;  // the window holds the view while attached
  bool overlay_ = false;
  UniqueWindow hwnd_;
  CefRefPtr<BrowserImpl> browser_;
  CefRect bounds_;
  bool visible_ = true;
  bool enabled_ = true;
  bool focusable_ = true;
  bool prefer_accelerators_ = false;
  int id_ = 0;
  cef_color_t background_color_ = 0;
  IMPLEMENT_REFCOUNTING(BrowserViewImpl);
};

#endif  // CEF_SRC_BROWSER_VIEW_IMPL_H_
