#ifndef CEF_INCLUDE_VIEWS_CEF_VIEW_H_
#define CEF_INCLUDE_VIEWS_CEF_VIEW_H_

#include "include/cef_base.h"
#include "include/internal/cef_types_geometry.h"
#include "include/views/cef_view_delegate.h"

class CefBrowserView;
class CefPanel;
class CefWindow;

// A rectangle of a window's content. Bounds are in DIP, relative to the
// parent view (the window's client area for the window's children).
class CefView : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowserView> AsBrowserView() = 0;
  virtual CefRefPtr<CefPanel> AsPanel() = 0;
  virtual CefString GetTypeString() = 0;
  virtual bool IsValid() = 0;
  // True while the view is part of a window.
  virtual bool IsAttached() = 0;
  virtual bool IsSame(CefRefPtr<CefView> that) = 0;
  virtual CefRefPtr<CefViewDelegate> GetDelegate() = 0;
  virtual CefRefPtr<CefWindow> GetWindow() = 0;
  virtual int GetID() = 0;
  virtual void SetID(int id) = 0;
  virtual CefRefPtr<CefView> GetParentView() = 0;
  virtual void SetBounds(const CefRect& bounds) = 0;
  virtual CefRect GetBounds() = 0;
  virtual CefRect GetBoundsInScreen() = 0;
  virtual void SetSize(const CefSize& size) = 0;
  virtual CefSize GetSize() = 0;
  virtual void SetPosition(const CefPoint& position) = 0;
  virtual CefPoint GetPosition() = 0;
  virtual CefSize GetPreferredSize() = 0;
  virtual CefSize GetMinimumSize() = 0;
  virtual CefSize GetMaximumSize() = 0;
  // The view's own visibility; IsDrawn also needs every ancestor visible.
  virtual void SetVisible(bool visible) = 0;
  virtual bool IsVisible() = 0;
  virtual bool IsDrawn() = 0;
  virtual void SetEnabled(bool enabled) = 0;
  virtual bool IsEnabled() = 0;
  virtual void SetFocusable(bool focusable) = 0;
  virtual bool IsFocusable() = 0;
  virtual bool HasFocus() = 0;
  virtual void RequestFocus() = 0;
  virtual void SetBackgroundColor(cef_color_t color) = 0;
  virtual cef_color_t GetBackgroundColor() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_VIEW_H_
