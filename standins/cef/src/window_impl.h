#ifndef CEF_SRC_WINDOW_IMPL_H_
#define CEF_SRC_WINDOW_IMPL_H_

#include <windows.h>

#include <vector>

#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "src/win_handles.h"

class BrowserViewImpl;
class OverlayControllerImpl;

// A top-level Win32 window driven by its CefWindowDelegate. The runtime holds
// it from creation until its native window is destroyed.
class WindowImpl : public CefWindow {
 public:
  static CefRefPtr<WindowImpl> Create(CefRefPtr<CefWindowDelegate> delegate);
  // Test control: the native windows are refused, so Create fails.
  static inline bool refuse_native_windows = false;
  ~WindowImpl() override;

  // CefView
  CefRefPtr<CefBrowserView> AsBrowserView() override { return nullptr; }
  CefRefPtr<CefPanel> AsPanel() override { return this; }
  CefString GetTypeString() override { return "Window"; }
  bool IsValid() override { return hwnd_.get() != nullptr; }
  bool IsAttached() override { return IsValid(); }
  bool IsSame(CefRefPtr<CefView> that) override { return that.get() == this; }
  CefRefPtr<CefViewDelegate> GetDelegate() override { return delegate_.get(); }
  CefRefPtr<CefWindow> GetWindow() override { return this; }
  int GetID() override { return id_; }
  void SetID(int id) override { id_ = id; }
  CefRefPtr<CefView> GetParentView() override { return nullptr; }
  void SetBounds(const CefRect& bounds) override;
  CefRect GetBounds() override { return GetBoundsInScreen(); }
  CefRect GetBoundsInScreen() override;
  void SetSize(const CefSize& size) override;
  CefSize GetSize() override;
  void SetPosition(const CefPoint& position) override;
  CefPoint GetPosition() override;
  CefSize GetPreferredSize() override;
  CefSize GetMinimumSize() override;
  CefSize GetMaximumSize() override;
  void SetVisible(bool visible) override { visible ? Show() : Hide(); }
  bool IsVisible() override;
  bool IsDrawn() override { return IsVisible(); }
  void SetEnabled(bool enabled) override;
  bool IsEnabled() override;
  void SetFocusable(bool focusable) override { focusable_ = focusable; }
  bool IsFocusable() override { return focusable_; }
  bool HasFocus() override;
  void RequestFocus() override;
  void SetBackgroundColor(cef_color_t color) override { background_color_ = color; }
  cef_color_t GetBackgroundColor() override { return background_color_; }

  // CefPanel
  CefRefPtr<CefWindow> AsWindow() override { return this; }
  void AddChildView(CefRefPtr<CefView> view) override;
  void RemoveChildView(CefRefPtr<CefView> view) override;
  size_t GetChildViewCount() override { return children_.size(); }
  CefRefPtr<CefView> GetChildViewAt(int index) override;
  void Layout() override;

  // CefWindow
  void Show() override;
  void Hide() override;
  void CenterWindow(const CefSize& size) override;
  void Close() override;
  bool IsClosed() override { return closing_ || !hwnd_; }
  bool IsActive() override;
  void Maximize() override;
  void Minimize() override;
  void Restore() override;
  void SetFullscreen(bool fullscreen) override;
  bool IsMaximized() override;
  bool IsMinimized() override;
  bool IsFullscreen() override { return fullscreen_; }
  void SetTitle(const CefString& title) override;
  CefString GetTitle() override;
  void SetWindowIcon(CefRefPtr<CefImage> image) override;
  CefRefPtr<CefImage> GetWindowIcon() override { return window_icon_; }
  void SetWindowAppIcon(CefRefPtr<CefImage> image) override;
  CefRefPtr<CefImage> GetWindowAppIcon() override { return app_icon_; }
  CefRefPtr<CefOverlayController> AddOverlayView(CefRefPtr<CefView> view,
                                                 cef_docking_mode_t docking_mode,
                                                 bool can_activate) override;
  CefRefPtr<CefDisplay> GetDisplay() override;
  CefRect GetClientAreaBoundsInScreen() override;
  void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) override;
  cef_window_handle_t GetWindowHandle() override { return hwnd_.get(); }

  int Dpi() const;
  // Removes an overlay's view from the window; its browser closes.
  void RemoveOverlay(OverlayControllerImpl* overlay);
  void RemoveOverlayOf(BrowserViewImpl* view);
  // The window's answer to WM_NCHITTEST at |screen_point|, for its own
  // non-client handling and for the child views that cover its client area.
  LRESULT HitTest(POINT screen_point);

 private:
  explicit WindowImpl(CefRefPtr<CefWindowDelegate> delegate);

  static LRESULT CALLBACK WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  LRESULT HandleMessage(UINT message, WPARAM wparam, LPARAM lparam);
  bool CreateNativeWindow();
  void OnMinMaxInfo(MINMAXINFO* info);
  void OnPositionChanged();
  // Deactivation keeps the window that had the keyboard focus; activation
  // gives it back (true) when it is still a usable child of this window.
  void StoreFocus();
  bool RestoreFocus();
  void OnNativeDestroyed();
  // The window rectangle, in pixels, that gives a client area of |client|.
  RECT WindowRectForClient(const RECT& client) const;
  DWORD Style() const;

  CefRefPtr<CefWindowDelegate> delegate_;
  UniqueWindow hwnd_;
  bool frameless_ = false;
  bool can_resize_ = true;
  bool can_maximize_ = true;
  bool can_minimize_ = true;
  bool created_ = false;  // OnWindowCreated has run
  bool shown_once_ = false;
  bool closing_ = false;
  bool fullscreen_ = false;
  bool maximized_before_fullscreen_ = false;
  RECT rect_before_fullscreen_{};
  bool focusable_ = true;
  HWND focus_to_restore_ = nullptr;  // a child window, checked before use
  int id_ = 0;
  cef_color_t background_color_ = 0;
  CefRect last_bounds_;
  std::vector<CefRefPtr<BrowserViewImpl>> children_;
  std::vector<CefRefPtr<OverlayControllerImpl>> overlays_;
  std::vector<CefDraggableRegion> draggable_regions_;
  CefRefPtr<CefImage> window_icon_;
  CefRefPtr<CefImage> app_icon_;
  UniqueIcon small_icon_;
  UniqueIcon big_icon_;
  IMPLEMENT_REFCOUNTING(WindowImpl);
};

#endif  // CEF_SRC_WINDOW_IMPL_H_
