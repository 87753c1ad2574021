#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_

#include "include/internal/cef_types_browser.h"
#include "include/internal/cef_types_views.h"
#include "include/views/cef_panel_delegate.h"

class CefWindow;

// Drives a top-level window. Every method has the runtime's default.
class CefWindowDelegate : public CefPanelDelegate {
 public:
  // Called while the window is created; it is shown only by CefWindow::Show.
  virtual void OnWindowCreated(CefRefPtr<CefWindow> /*window*/) {}
  // Called once the close was accepted, before the native window goes.
  virtual void OnWindowClosing(CefRefPtr<CefWindow> /*window*/) {}
  // Called while the native window is destroyed; release the window here.
  virtual void OnWindowDestroyed(CefRefPtr<CefWindow> /*window*/) {}
  virtual void OnWindowActivationChanged(CefRefPtr<CefWindow> /*window*/, bool /*active*/) {}
  // |new_bounds| in DIP screen coordinates.
  virtual void OnWindowBoundsChanged(CefRefPtr<CefWindow> /*window*/,
                                     const CefRect& /*new_bounds*/) {}
  virtual void OnWindowFullscreenTransition(CefRefPtr<CefWindow> /*window*/,
                                            bool /*is_completed*/) {}
  virtual CefRefPtr<CefWindow> GetParentWindow(CefRefPtr<CefWindow> /*window*/, bool* /*is_menu*/,
                                               bool* /*can_activate_menu*/) {
    return nullptr;
  }
  virtual bool IsWindowModalDialog(CefRefPtr<CefWindow> /*window*/) { return false; }
  // In DIP screen coordinates; empty means the preferred size, centred.
  virtual CefRect GetInitialBounds(CefRefPtr<CefWindow> /*window*/) { return CefRect(); }
  virtual cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow> /*window*/) {
    return CEF_SHOW_STATE_NORMAL;
  }
  virtual bool IsFrameless(CefRefPtr<CefWindow> /*window*/) { return false; }
  virtual bool WithStandardWindowButtons(CefRefPtr<CefWindow> window) {
    return !IsFrameless(window);
  }
  virtual bool GetTitlebarHeight(CefRefPtr<CefWindow> /*window*/, float* /*titlebar_height*/) {
    return false;
  }
  virtual cef_state_t AcceptsFirstMouse(CefRefPtr<CefWindow> /*window*/) { return STATE_DEFAULT; }
  virtual bool CanResize(CefRefPtr<CefWindow> /*window*/) { return true; }
  virtual bool CanMaximize(CefRefPtr<CefWindow> /*window*/) { return true; }
  virtual bool CanMinimize(CefRefPtr<CefWindow> /*window*/) { return true; }
  // Asked before every close; false keeps the window open.
  virtual bool CanClose(CefRefPtr<CefWindow> /*window*/) { return true; }
  virtual bool OnAccelerator(CefRefPtr<CefWindow> /*window*/, int /*command_id*/) { return false; }
  virtual bool OnKeyEvent(CefRefPtr<CefWindow> /*window*/, const CefKeyEvent& /*event*/) {
    return false;
  }
  virtual void OnThemeColorsChanged(CefRefPtr<CefWindow> /*window*/, bool /*chrome_theme*/) {}
  virtual cef_runtime_style_t GetWindowRuntimeStyle() { return CEF_RUNTIME_STYLE_DEFAULT; }
};

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_DELEGATE_H_
