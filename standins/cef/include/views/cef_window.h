#ifndef CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
#define CEF_INCLUDE_VIEWS_CEF_WINDOW_H_

#include <vector>

#include "include/cef_image.h"
#include "include/internal/cef_types_browser.h"
#include "include/internal/cef_types_views.h"
#include "include/views/cef_display.h"
#include "include/views/cef_overlay_controller.h"
#include "include/views/cef_panel.h"
#include "include/views/cef_window_delegate.h"

// A top-level native window. Its bounds (GetBounds, GetBoundsInScreen) are
// the window's in DIP screen coordinates; its child views fill its client
// area.
class CefWindow : public CefPanel {
 public:
  // Creates the native window and runs the delegate's OnWindowCreated; the
  // window stays hidden until Show. The runtime keeps the window alive until
  // it is destroyed.
  static CefRefPtr<CefWindow> CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate);

  virtual void Show() = 0;
  virtual void Hide() = 0;
  // Sizes the client area to |size| (DIP) and centres the window on its
  // display's work area.
  virtual void CenterWindow(const CefSize& size) = 0;
  // Asks the delegate's CanClose; when it agrees, the window closes.
  virtual void Close() = 0;
  virtual bool IsClosed() = 0;
  virtual bool IsActive() = 0;
  virtual void Maximize() = 0;
  virtual void Minimize() = 0;
  virtual void Restore() = 0;
  virtual void SetFullscreen(bool fullscreen) = 0;
  virtual bool IsMaximized() = 0;
  virtual bool IsMinimized() = 0;
  virtual bool IsFullscreen() = 0;
  virtual void SetTitle(const CefString& title) = 0;
  virtual CefString GetTitle() = 0;
  virtual void SetWindowIcon(CefRefPtr<CefImage> image) = 0;
  virtual CefRefPtr<CefImage> GetWindowIcon() = 0;
  virtual void SetWindowAppIcon(CefRefPtr<CefImage> image) = 0;
  virtual CefRefPtr<CefImage> GetWindowAppIcon() = 0;
  // Lays |view| over the window's content. The overlay starts hidden.
  virtual CefRefPtr<CefOverlayController> AddOverlayView(CefRefPtr<CefView> view,
                                                         cef_docking_mode_t docking_mode,
                                                         bool can_activate) = 0;
  virtual CefRefPtr<CefDisplay> GetDisplay() = 0;
  // The client area, in DIP screen coordinates.
  virtual CefRect GetClientAreaBoundsInScreen() = 0;
  // Draggable parts of the client area (for frameless windows): a point drags
  // the window when a draggable region holds it and no non-draggable one does.
  virtual void SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) = 0;
  virtual cef_window_handle_t GetWindowHandle() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_WINDOW_H_
