#ifndef CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_
#define CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_

#include "include/cef_base.h"
#include "include/internal/cef_types_views.h"

class CefView;
class CefWindow;

// Places a view over its window's content. Bounds are in DIP relative to the
// window's client area. An overlay starts hidden.
class CefOverlayController : public virtual CefBaseRefCounted {
 public:
  // False once destroyed or once its window is gone.
  virtual bool IsValid() = 0;
  virtual bool IsSame(CefRefPtr<CefOverlayController> that) = 0;
  virtual CefRefPtr<CefView> GetContentsView() = 0;
  virtual CefRefPtr<CefWindow> GetWindow() = 0;
  virtual cef_docking_mode_t GetDockingMode() = 0;
  // Removes the overlay and its view from the window; a browser shown in the
  // view closes with it.
  virtual void Destroy() = 0;
  virtual void SetBounds(const CefRect& bounds) = 0;
  virtual CefRect GetBounds() = 0;
  virtual CefRect GetBoundsInScreen() = 0;
  virtual void SetSize(const CefSize& size) = 0;
  virtual CefSize GetSize() = 0;
  virtual void SetPosition(const CefPoint& position) = 0;
  virtual CefPoint GetPosition() = 0;
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() = 0;
  virtual bool IsDrawn() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_OVERLAY_CONTROLLER_H_
