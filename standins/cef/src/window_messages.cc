/*
 * Routes the top-level window's Win32 messages to its WindowImpl and answers the ones that shape
 * its frame, focus and lifetime. WindowProc stores the WindowImpl pointer passed to
 * CreateWindowExW in GWLP_USERDATA on WM_NCCREATE. Until hwnd_ is set, it answers only size-limit
 * and frame-size messages; after that HandleMessage gets each message. Hit testing combines the
 * system's answer, a computed resize band for frameless windows and the draggable regions, which
 * are kept in DIPs. Activation stores and restores the focused child window, and WM_NCDESTROY
 * detaches the pointer and lets go of the handle before OnNativeDestroyed runs.
 */
#include "src/window_impl.h"

#include "src/dpi.h"
#include "src/draggable_regions.h"

// The top-level window's messages.

namespace {

// A screen point packed into a message's lParam.
POINT PointFromLParam(LPARAM lparam) {
  // Each coordinate is cast through short so points on monitors left of or above the primary one
  // stay negative: a low word of 0xFFF6 becomes -10, not 65526.
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

// Width in pixels of the band along a frameless window's edges that resizes it; SM_CXSIZEFRAME is
// used for both axes, and the value grows with the window's DPI.
int ResizeBorder(int dpi) {
  return GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) +
         GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
}

}  // namespace

// Framed windows take DefWindowProcW's answer and only refine HTCLIENT. Frameless windows that can
// resize, are not fullscreen and are not maximised check the border band first. Any point still in
// the client area becomes HTCAPTION inside a draggable region, so the system drags the window, and
// HTCLIENT otherwise.
LRESULT WindowImpl::HitTest(POINT screen_point) {
  HWND hwnd = hwnd_.get();
  // With no handle, whether destroyed or not yet set, nothing is hit.
  if (!hwnd) return HTNOWHERE;
  if (!frameless_) {
    const LRESULT hit =
        DefWindowProcW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen_point.x, screen_point.y));
    if (hit != HTCLIENT) return hit;
  } else if (can_resize_ && !fullscreen_ && !IsZoomed(hwnd)) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int border = ResizeBorder(Dpi());
    // Example: with window.left 100 and a border of 8, x from 100 to 107 is left; the right and
    // bottom tests use >= because those edges lie one past the last pixel.
    const bool left = screen_point.x < window.left + border;
    const bool right = screen_point.x >= window.right - border;
    const bool top = screen_point.y < window.top + border;
    const bool bottom = screen_point.y >= window.bottom - border;
    // Corners are tested before edges so a point in two bands resizes diagonally.
    if (top && left) return HTTOPLEFT;
    if (top && right) return HTTOPRIGHT;
    if (bottom && left) return HTBOTTOMLEFT;
    if (bottom && right) return HTBOTTOMRIGHT;
    if (left) return HTLEFT;
    if (right) return HTRIGHT;
    if (top) return HTTOP;
    if (bottom) return HTBOTTOM;
  }
  POINT client = screen_point;
  ScreenToClient(hwnd, &client);
  // Draggable regions are held in DIPs, so the client point is scaled down by the DPI before the
  // lookup.
  const CefPoint dip(PixelsToDip(client.x, Dpi()), PixelsToDip(client.y, Dpi()));
  return IsInDraggableArea(draggable_regions_, dip) ? HTCAPTION : HTCLIENT;
}

// Limits come in DIPs for the client area; they are scaled to pixels and grown by the frame
// through WindowRectForClient, since Windows tracks the whole window rectangle. A minimum applies
// when either dimension is positive, a maximum only when both are; a zero minimum dimension then
// becomes the frame's size alone.
void WindowImpl::OnMinMaxInfo(MINMAXINFO* info) {
  const CefSize minimum = GetMinimumSize();
  if (minimum.width > 0 || minimum.height > 0) {
    const RECT window = WindowRectForClient(
        RECT{0, 0, DipToPixels(minimum.width, Dpi()), DipToPixels(minimum.height, Dpi())});
    info->ptMinTrackSize.x = window.right - window.left;
    info->ptMinTrackSize.y = window.bottom - window.top;
  }
  const CefSize maximum = GetMaximumSize();
  if (maximum.width > 0 && maximum.height > 0) {
    const RECT window = WindowRectForClient(
        RECT{0, 0, DipToPixels(maximum.width, Dpi()), DipToPixels(maximum.height, Dpi())});
    info->ptMaxTrackSize.x = window.right - window.left;
    info->ptMaxTrackSize.y = window.bottom - window.top;
  }
}

// Runs on each WM_WINDOWPOSCHANGED: the children are laid out every time, but the delegate hears
// only after OnWindowCreated has run and only when the screen bounds differ from the last ones
// reported, so a z-order-only change is not reported.
void WindowImpl::OnPositionChanged() {
  Layout();
  const CefRect bounds = GetBoundsInScreen();
  if (!created_ || bounds == last_bounds_) return;
  last_bounds_ = bounds;
  if (delegate_) delegate_->OnWindowBoundsChanged(this, bounds);
}

// Keeps only a focused descendant of this window; focus held elsewhere, or none, clears the stored
// handle.
void WindowImpl::StoreFocus() {
  const HWND focused = GetFocus();
  focus_to_restore_ = focused && IsChild(hwnd_.get(), focused) ? focused : nullptr;
}

// The stored handle is checked again because the child may have been destroyed, hidden or disabled
// while the window was inactive.
bool WindowImpl::RestoreFocus() {
  const HWND target = focus_to_restore_;
  if (!target || !IsChild(hwnd_.get(), target) || !IsWindowVisible(target) ||
      !IsWindowEnabled(target)) {
    return false;
  }
  SetFocus(target);
  return true;
}

// WM_NCCREATE is among the first messages a window gets, so the pointer from lpCreateParams is
// stored there and read back for every later message; anything before it goes straight to
// DefWindowProcW.
LRESULT CALLBACK WindowImpl::WindowProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* window = reinterpret_cast<WindowImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  if (!window) return DefWindowProcW(hwnd, message, wparam, lparam);
  if (!window->hwnd_) {
    // Still inside CreateWindowExW: only the size limits matter yet.
    if (message == WM_GETMINMAXINFO) window->OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
    // Frameless windows answer WM_NCCALCSIZE with 0 already during creation, so the first layout
    // has no system frame.
    if (message == WM_NCCALCSIZE && wparam && window->frameless_) return 0;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
  // Holds a reference for the length of the call so that a delegate callback dropping the last
  // outside reference cannot free the object while it is still handling the message.
  CefRefPtr<WindowImpl> keep_alive(window);
  return window->HandleMessage(message, wparam, lparam);
}

LRESULT WindowImpl::HandleMessage(UINT message, WPARAM wparam, LPARAM lparam) {
  HWND hwnd = hwnd_.get();
  switch (message) {
    case WM_GETMINMAXINFO:
      OnMinMaxInfo(reinterpret_cast<MINMAXINFO*>(lparam));
      return 0;
    case WM_NCCALCSIZE:
      if (wparam && frameless_) {
        // The whole window is client area; a maximised window keeps its
        // overhanging frame off the screen.
        if (IsZoomed(hwnd) && !fullscreen_) {
          auto* params = reinterpret_cast<NCCALCSIZE_PARAMS*>(lparam);
          const int border = ResizeBorder(Dpi());
          // Insets each edge by the resize border: with a border of 8, a left edge at -8 moves to
          // 0.
          InflateRect(&params->rgrc[0], -border, -border);
        }
        return 0;
      }
      break;
    case WM_NCHITTEST:
      return HitTest(PointFromLParam(lparam));
    case WM_WINDOWPOSCHANGED:
      OnPositionChanged();
      break;
    case WM_ACTIVATE:
      // The delegate hears of the change before focus is stored or restored.
      if (delegate_) delegate_->OnWindowActivationChanged(this, LOWORD(wparam) != WA_INACTIVE);
      if (LOWORD(wparam) == WA_INACTIVE) {
        StoreFocus();
      } else if (!HIWORD(wparam) && RestoreFocus()) {
        return 0;  // the system would focus the top-level window itself
      }
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<RECT*>(lparam);
      // Applies the system's suggested rectangle for the new DPI; the WM_WINDOWPOSCHANGED this
      // causes lays out the children again.
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      // WM_CLOSE goes through Close so the delegate's CanClose can refuse it; returning 0 keeps
      // DefWindowProcW from destroying the window itself.
      Close();
      return 0;
    case WM_DESTROY:
      // Marks the window closed so IsClosed is true even when destruction did not start in Close.
      closing_ = true;
      if (delegate_) delegate_->OnWindowDestroyed(this);
      break;
    case WM_NCDESTROY: {
      // DefWindowProcW runs first, while the handle is still valid; then the pointer is cleared so
      // any later message goes to DefWindowProcW, and hwnd_ releases the handle without destroying
      // it, since the window is already gone.
      const LRESULT result = DefWindowProcW(hwnd, message, wparam, lparam);
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      (void)hwnd_.release();
      OnNativeDestroyed();
      return result;
    }
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
