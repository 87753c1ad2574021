/*
 * Carries out the CefWindow calls that show, size, close, fullscreen and dress the native
 * top-level window; each call does nothing once the handle is gone. The first Show asks the
 * delegate for an initial state, and later calls only show. Close lets the delegate refuse, marks
 * the window closing and resets hwnd_ in a later runtime task. Fullscreen saves the maximised
 * state and the window rectangle and puts them back on leaving. Icons made from CefImages are held
 * in members so the window never points at a freed icon.
 */
#include "src/window_impl.h"

#include "src/dpi.h"
#include "src/image_impl.h"
#include "src/runtime_tasks.h"

// Showing, sizing, closing and dressing the top-level window.

void WindowImpl::Show() {
  if (!hwnd_) return;
  // After the first show the delegate is not asked again; SW_SHOW leaves a visible window's state
  // as it is, while a hidden one is shown with SW_SHOWNORMAL.
  if (shown_once_) {
    ShowWindow(hwnd_.get(), IsWindowVisible(hwnd_.get()) ? SW_SHOW : SW_SHOWNORMAL);
    return;
  }
  shown_once_ = true;
  // Without a delegate the window shows normally; HIDDEN still counts as the first show, so a
  // later Show does not ask the delegate again.
  switch (delegate_ ? delegate_->GetInitialShowState(this) : CEF_SHOW_STATE_NORMAL) {
    case CEF_SHOW_STATE_HIDDEN:
      break;
    case CEF_SHOW_STATE_MINIMIZED:
      ShowWindow(hwnd_.get(), SW_SHOWMINIMIZED);
      break;
    case CEF_SHOW_STATE_MAXIMIZED:
      ShowWindow(hwnd_.get(), SW_SHOWMAXIMIZED);
      break;
    case CEF_SHOW_STATE_FULLSCREEN:
      // Fullscreen starts from a normally shown window, so the rectangle it saves is the restored
      // one.
      ShowWindow(hwnd_.get(), SW_SHOWNORMAL);
      SetFullscreen(true);
      break;
    default:
      ShowWindow(hwnd_.get(), SW_SHOWNORMAL);
  }
}

void WindowImpl::Hide() {
  if (hwnd_) ShowWindow(hwnd_.get(), SW_HIDE);
}

// The size is a client area in DIPs, centred in the work area of the nearest monitor and then
// grown by the frame. Example: a work area 1920 pixels wide starting at 0 and a width of 800
// pixels give left = 560.
void WindowImpl::CenterWindow(const CefSize& size) {
  if (!hwnd_) return;
  MONITORINFO monitor{sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(hwnd_.get(), MONITOR_DEFAULTTONEAREST), &monitor);
  const RECT& work = monitor.rcWork;
  const int width = DipToPixels(size.width, Dpi());
  const int height = DipToPixels(size.height, Dpi());
  const int left = work.left + (work.right - work.left - width) / 2;
  const int top = work.top + (work.bottom - work.top - height) / 2;
  const RECT window = WindowRectForClient(RECT{left, top, left + width, top + height});
  SetWindowPos(hwnd_.get(), nullptr, window.left, window.top, window.right - window.left,
               window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

void WindowImpl::Close() {
  if (closing_ || !hwnd_) return;
  // Holds a reference because the delegate may drop its own during CanClose or OnWindowClosing;
  // the task below copies self, which keeps the object alive until it resets hwnd_.
  CefRefPtr<WindowImpl> self(this);
  if (delegate_ && !delegate_->CanClose(this)) return;
  // CanClose may have closed the window already (re-entered Close).
  if (closing_ || !hwnd_) return;
  closing_ = true;
  if (delegate_) delegate_->OnWindowClosing(this);
  // As in the runtime, the native window goes in a task of its own.
  PostRuntimeTask([self] { self->hwnd_.reset(); });
}

bool WindowImpl::IsActive() { return hwnd_ && GetActiveWindow() == hwnd_.get(); }

void WindowImpl::Maximize() {
  // Refused in fullscreen, where the style and bounds belong to the fullscreen state.
  if (hwnd_ && !fullscreen_) ShowWindow(hwnd_.get(), SW_MAXIMIZE);
}

void WindowImpl::Minimize() {
  if (hwnd_) ShowWindow(hwnd_.get(), SW_MINIMIZE);
}

void WindowImpl::Restore() {
  if (!hwnd_) return;
  // In fullscreen, Restore only leaves it, which maximises again if the window was maximised
  // before.
  if (fullscreen_) {
    SetFullscreen(false);
    return;
  }
  ShowWindow(hwnd_.get(), SW_RESTORE);
}

// The delegate hears before (false) and after (true) the switch. Entering restores a maximised
// window first so the saved rectangle is the normal one, swaps caption and thick frame for
// WS_POPUP, keeps WS_VISIBLE, and covers the whole monitor, not just its work area. Leaving puts
// back Style() and the saved rectangle, then maximises again if needed. SWP_FRAMECHANGED makes the
// new style take effect.
void WindowImpl::SetFullscreen(bool fullscreen) {
  if (!hwnd_ || fullscreen == fullscreen_) return;
  CefRefPtr<WindowImpl> self(this);
  if (delegate_) delegate_->OnWindowFullscreenTransition(this, false);
  HWND hwnd = hwnd_.get();
  if (fullscreen) {
    maximized_before_fullscreen_ = IsZoomed(hwnd);
    if (maximized_before_fullscreen_) ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &rect_before_fullscreen_);
    // fullscreen_ is set before the style and position change because the WM_NCCALCSIZE handling
    // reads it while SetWindowPos runs.
    fullscreen_ = true;
    SetWindowLongPtrW(hwnd, GWL_STYLE,
                      (Style() & ~(WS_CAPTION | WS_THICKFRAME)) | WS_POPUP |
                          (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE));
    MONITORINFO monitor{sizeof(monitor)};
    GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
    const RECT& area = monitor.rcMonitor;
    SetWindowPos(hwnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
  } else {
    fullscreen_ = false;
    SetWindowLongPtrW(hwnd, GWL_STYLE, Style() | (GetWindowLongPtrW(hwnd, GWL_STYLE) & WS_VISIBLE));
    const RECT& area = rect_before_fullscreen_;
    SetWindowPos(hwnd, nullptr, area.left, area.top, area.right - area.left, area.bottom - area.top,
                 SWP_NOZORDER | SWP_FRAMECHANGED | SWP_NOACTIVATE);
    if (maximized_before_fullscreen_) ShowWindow(hwnd, SW_MAXIMIZE);
  }
  if (delegate_) delegate_->OnWindowFullscreenTransition(this, true);
}

bool WindowImpl::IsMaximized() { return hwnd_ && IsZoomed(hwnd_.get()); }

bool WindowImpl::IsMinimized() { return hwnd_ && IsIconic(hwnd_.get()); }

void WindowImpl::SetTitle(const CefString& title) {
  if (hwnd_) SetWindowTextW(hwnd_.get(), title.ToWString().c_str());
}

CefString WindowImpl::GetTitle() {
  if (!hwnd_) return CefString();
  // The buffer holds the reported length plus the terminator and is then cut to the number of
  // characters GetWindowTextW copied, so the string carries no trailing NUL.
  std::wstring title(static_cast<size_t>(GetWindowTextLengthW(hwnd_.get())) + 1, L'\0');
  title.resize(static_cast<size_t>(
      GetWindowTextW(hwnd_.get(), title.data(), static_cast<int>(title.size()))));
  return CefString(title);
}

void WindowImpl::SetWindowIcon(CefRefPtr<CefImage> image) {
  // The image is kept even without a handle, so GetWindowIcon still returns it.
  window_icon_ = image;
  if (!hwnd_) return;
  // The small icon is sized from SM_CXSMICON at the window's DPI; the app icon below uses
  // SM_CXICON.
  UniqueIcon icon = CreateIconFromImage(image, GetSystemMetricsForDpi(SM_CXSMICON, Dpi()));
  SendMessageW(hwnd_.get(), WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(icon.get()));
  small_icon_ = std::move(icon);  // the window no longer uses the old one
}

void WindowImpl::SetWindowAppIcon(CefRefPtr<CefImage> image) {
  app_icon_ = image;
  if (!hwnd_) return;
  UniqueIcon icon = CreateIconFromImage(image, GetSystemMetricsForDpi(SM_CXICON, Dpi()));
  SendMessageW(hwnd_.get(), WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(icon.get()));
  big_icon_ = std::move(icon);
}
