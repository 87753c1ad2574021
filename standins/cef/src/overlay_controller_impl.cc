/*
 * Forwards an overlay's placement and visibility calls to its browser view only while the overlay
 * is valid, that is, while window_ is set. After the window calls Invalidate, the setters do
 * nothing and the getters return an empty rectangle, size or point, or false. Destroy asks the
 * window to remove the overlay.
 */
#include "src/overlay_controller_impl.h"

#include "src/window_impl.h"

OverlayControllerImpl::OverlayControllerImpl(WindowImpl* window, CefRefPtr<BrowserViewImpl> view,
                                             cef_docking_mode_t docking_mode)
    : window_(window), view_(view), docking_mode_(docking_mode) {}

CefRefPtr<CefWindow> OverlayControllerImpl::GetWindow() { return window_; }

void OverlayControllerImpl::Destroy() {
  // This is skipped once the overlay is invalid, so the window is not asked to remove an overlay
  // it has already let go.
  if (window_) window_->RemoveOverlay(this);
}

void OverlayControllerImpl::SetBounds(const CefRect& bounds) {
  if (window_) view_->SetBounds(bounds);
}

CefRect OverlayControllerImpl::GetBounds() { return window_ ? view_->GetBounds() : CefRect(); }

CefRect OverlayControllerImpl::GetBoundsInScreen() {
  return window_ ? view_->GetBoundsInScreen() : CefRect();
}

void OverlayControllerImpl::SetSize(const CefSize& size) {
  if (window_) view_->SetSize(size);
}

CefSize OverlayControllerImpl::GetSize() { return window_ ? view_->GetSize() : CefSize(); }

void OverlayControllerImpl::SetPosition(const CefPoint& position) {
  if (window_) view_->SetPosition(position);
}

CefPoint OverlayControllerImpl::GetPosition() {
  return window_ ? view_->GetPosition() : CefPoint();
}

void OverlayControllerImpl::SetVisible(bool visible) {
  if (window_) view_->SetVisible(visible);
}

bool OverlayControllerImpl::IsVisible() { return window_ && view_->IsVisible(); }

bool OverlayControllerImpl::IsDrawn() { return window_ && view_->IsDrawn(); }
