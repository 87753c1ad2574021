// The native popover's input: hit testing, hover, clicks, the wheel, Esc,
// activation and clicks elsewhere on the desktop.

#include <windowsx.h>

#include "popover/popover_geometry.h"
#include "popover/toolbar_popover.h"
#include "popover/toolbar_popover_messages.h"

// Turns window messages into hover redraws, scrolling, reported codes and the delayed-dismissal
// timer.
LRESULT ToolbarPopover::HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    // The lparam of WM_NCHITTEST holds screen coordinates; they are converted to client
    // coordinates to test against the card's shape.
    case WM_NCHITTEST: {
      POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      ScreenToClient(window, &point);
      // The shadow lets clicks through to the window below.
      return IsOnCard(point) ? HTCLIENT : HTTRANSPARENT;
    }
    // A click on the card never activates the popover, so the owner keeps the keyboard focus.
    case WM_MOUSEACTIVATE:
      return MA_NOACTIVATE;
    // Returning nonzero claims the background is erased; the layered bitmap supplies every pixel.
    case WM_ERASEBKGND:
      return 1;
    // Leave tracking is requested once per entry. The system ends tracking when it posts
    // WM_MOUSELEAVE, hence the reset there.
    case WM_MOUSEMOVE:
      UpdateHover({GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)});
      if (!tracking_leave_) {
        TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
        TrackMouseEvent(&track);
        tracking_leave_ = true;
      }
      return 0;
    case WM_MOUSELEAVE:
      tracking_leave_ = false;
      // (-1, -1) lies outside both buttons, so both hover flags clear.
      UpdateHover({-1, -1});
      return 0;
    // Buttons act on release, and the close button is tested first. The action button counts only
    // in actionMode.
    case WM_LBUTTONUP: {
      const POINT point{GET_X_LPARAM(lparam), GET_Y_LPARAM(lparam)};
      if (CloseButtonRect(width_, dpi_).Contains(point.x, point.y)) {
        Report(0);
      } else if (content_.actionMode && ActionButtonRect(width_, dpi_).Contains(point.x, point.y)) {
        Report(1);
      }
      return 0;
    }
    case WM_KEYDOWN:
      if (wparam == VK_ESCAPE) Report(0);
      return 0;
    case WM_MOUSEWHEEL:
      ScrollByWheel(GET_WHEEL_DELTA_WPARAM(wparam));
      return 0;
    // Any activation kills a pending dismissal timer. Losing the activation after kMessageShown
    // takes the same delayed path as a click outside.
    case WM_ACTIVATE:
      if (LOWORD(wparam) != WA_INACTIVE) {
        KillTimer(window, kDismissTimer);
      } else if (!ignore_deactivation_) {
        HandleMessage(window, kMessageDismissSoon, 0, 0);
      }
      return 0;
    case kMessageShown:
      ignore_deactivation_ = false;
      return 0;
    // A visible window with a callback is required, so nothing is scheduled after Hide. SetTimer
    // with the same id restarts the delay.
    case kMessageDismissSoon:
      if (IsWindowVisible(window) && on_result_)
        SetTimer(window, kDismissTimer, kDismissDelayMs, nullptr);
      return 0;
    case WM_TIMER:
      // The timer is one-shot: it is killed before Report. The visibility check skips a popover
      // hidden meanwhile.
      if (wparam == kDismissTimer) {
        KillTimer(window, kDismissTimer);
        if (IsWindowVisible(window)) Report(0);
      } else if (wparam == kAnimationTimer) {
        StepOpenAnimation();
      }
      return 0;
    // Forgetting the handle, not destroying it, lets ScopedWindow give up a window the system is
    // already destroying.
    case WM_NCDESTROY:
      // Also when the owner's destruction takes the popover's window along.
      SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      window_.Forget();
      return DefWindowProcW(window, message, wparam, lparam);
    default:
      return DefWindowProcW(window, message, wparam, lparam);
  }
}

// Only button presses are examined. The dismissal is posted rather than reported here, so an
// activation arriving within the delay can still cancel it.
LRESULT CALLBACK ToolbarPopover::MouseHookProc(int code, WPARAM wparam, LPARAM lparam) {
  if (code == HC_ACTION &&
      (wparam == WM_LBUTTONDOWN || wparam == WM_RBUTTONDOWN || wparam == WM_MBUTTONDOWN)) {
    ToolbarPopover* popover = hooked_;
    if (popover && popover->IsVisible() && popover->on_result_) {
      // The hook's point is in screen coordinates, while IsOnCard expects client coordinates.
      POINT point = reinterpret_cast<const MSLLHOOKSTRUCT*>(lparam)->pt;
      ScreenToClient(popover->window_.Get(), &point);
      if (!popover->IsOnCard(point)) {
        PostMessageW(popover->window_.Get(), kMessageDismissSoon, 0, 0);
      }
    }
  }
  // Never consumed: the click goes on to wherever it was aimed.
  return CallNextHookEx(nullptr, code, wparam, lparam);
}

bool ToolbarPopover::IsOnCard(POINT client_point) const {
  return IsInsideCard(client_point.x, client_point.y, width_, height_, dpi_, content_.actionMode);
}

void ToolbarPopover::UpdateHover(POINT point) {
  const bool close = CloseButtonRect(width_, dpi_).Contains(point.x, point.y);
  const bool action =
      content_.actionMode && ActionButtonRect(width_, dpi_).Contains(point.x, point.y);
  // The redraw happens only when a hover flag changes, so moves within one button draw nothing.
  if (close == draw_.closeHovered && action == draw_.actionHovered) return;
  draw_.closeHovered = close;
  draw_.actionHovered = action;
  RedrawAndPresent();
}

// The wheel does nothing in action mode or when the list fits. Otherwise the offset stays within 0
// and maxScroll, as the wheel test traces.
void ToolbarPopover::ScrollByWheel(int wheel_delta) {
  if (content_.actionMode || draw_.maxScroll <= 0) return;
  draw_.scrollOffset = ScrollAfterWheel(draw_.scrollOffset, draw_.maxScroll, wheel_delta, dpi_);
  RedrawAndPresent();
}

// The copy keeps the callback and its captures alive while it runs, even though Hide inside it
// clears on_result_.
void ToolbarPopover::Report(int code) {
  if (!on_result_) return;
  const ResultCallback callback = on_result_;
  callback(code);
}
