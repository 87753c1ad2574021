#ifndef CEF_INCLUDE_VIEWS_CEF_PANEL_H_
#define CEF_INCLUDE_VIEWS_CEF_PANEL_H_

#include "include/views/cef_panel_delegate.h"
#include "include/views/cef_view.h"

// A view that holds other views. Its children fill it.
class CefPanel : public CefView {
 public:
  virtual CefRefPtr<CefWindow> AsWindow() = 0;
  virtual void AddChildView(CefRefPtr<CefView> view) = 0;
  virtual void RemoveChildView(CefRefPtr<CefView> view) = 0;
  virtual size_t GetChildViewCount() = 0;
  virtual CefRefPtr<CefView> GetChildViewAt(int index) = 0;
  virtual void Layout() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_PANEL_H_
