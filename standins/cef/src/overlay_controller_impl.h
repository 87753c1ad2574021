#ifndef CEF_SRC_OVERLAY_CONTROLLER_IMPL_H_
#define CEF_SRC_OVERLAY_CONTROLLER_IMPL_H_

#include "include/views/cef_overlay_controller.h"
#include "src/browser_view_impl.h"

class WindowImpl;

// An overlay: its view's native window, placed by hand over the window's
// child views.
class OverlayControllerImpl : public CefOverlayController {
 public:
  OverlayControllerImpl(WindowImpl* window, CefRefPtr<BrowserViewImpl> view,
                        cef_docking_mode_t docking_mode);

  bool IsValid() override { return window_ != nullptr; }
  bool IsSame(CefRefPtr<CefOverlayController> that) override { return that.get() == this; }
  CefRefPtr<CefView> GetContentsView() override { return view_.get(); }
  CefRefPtr<CefWindow> GetWindow() override;
  cef_docking_mode_t GetDockingMode() override { return docking_mode_; }
  void Destroy() override;
  void SetBounds(const CefRect& bounds) override;
  CefRect GetBounds() override;
  CefRect GetBoundsInScreen() override;
  void SetSize(const CefSize& size) override;
  CefSize GetSize() override;
  void SetPosition(const CefPoint& position) override;
  CefPoint GetPosition() override;
  void SetVisible(bool visible) override;
  bool IsVisible() override;
  bool IsDrawn() override;

  BrowserViewImpl* view() const { return view_.get(); }
  // The window let the overlay go (destroyed or removed).
  void Invalidate() { window_ = nullptr; }

 private:
  WindowImpl* window_;  // the window holds its overlays while valid
  CefRefPtr<BrowserViewImpl> view_;
  cef_docking_mode_t docking_mode_;
  IMPLEMENT_REFCOUNTING(OverlayControllerImpl);
};

#endif  // CEF_SRC_OVERLAY_CONTROLLER_IMPL_H_
