#include "src/window_impl.h"

#include <algorithm>

#include "include/wrapper/cef_helpers.h"
#include "src/browser_view_impl.h"
#include "src/display_impl.h"
#include "src/dpi.h"
#include "src/draggable_regions.h"
#include "src/image_impl.h"
#include "src/overlay_controller_impl.h"
#include "src/runtime_tasks.h"

namespace {

constexpr wchar_t kWindowClass[] = L"Chrome_WidgetWin_1";
// Used when the delegate prefers no size.
constexpr int kFallbackWidth = 800;
constexpr int kFallbackHeight = 600;

// Windows live from creation until their native window is destroyed, whether
// or not the application keeps a reference.
std::vector<CefRefPtr<WindowImpl>>& LiveWindows() {
  static std::vector<CefRefPtr<WindowImpl>> windows;
  return windows;
}

void RegisterWindowClass(WNDPROC procedure) {
  static const bool registered = [procedure] {
    WNDCLASSEXW window_class{sizeof(window_class)};
    window_class.style = CS_DBLCLKS;
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kWindowClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
}

// A screen point packed into a message's lParam.
POINT PointFromLParam(LPARAM lparam) {
  return POINT{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
}

int ResizeBorder(int dpi) {
  return GetSystemMetricsForDpi(SM_CXSIZEFRAME, dpi) +
         GetSystemMetricsForDpi(SM_CXPADDEDBORDER, dpi);
}

}  // namespace

CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate) {
  CEF_REQUIRE_UI_THREAD();
  return WindowImpl::Create(delegate).get();
}

CefRefPtr<WindowImpl> WindowImpl::Create(CefRefPtr<CefWindowDelegate> delegate) {
  CefRefPtr<WindowImpl> window(new WindowImpl(delegate));
  if (!window->CreateNativeWindow()) return nullptr;
  LiveWindows().push_back(window);
  window->created_ = true;
  if (delegate) delegate->OnWindowCreated(window.get());
  return window;
}

WindowImpl::WindowImpl(CefRefPtr<CefWindowDelegate> delegate) : delegate_(delegate) {}

WindowImpl::~WindowImpl() {
  if (hwnd_) SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
}

bool WindowImpl::CreateNativeWindow() {
  EnsureDpiAwareness();
  RegisterWindowClass(WindowProc);
  if (delegate_) {
    frameless_ = delegate_->IsFrameless(this);
    can_resize_ = delegate_->CanResize(this);
    can_maximize_ = delegate_->CanMaximize(this);
    can_minimize_ = delegate_->CanMinimize(this);
  }
  HWND created = CreateWindowExW(0, kWindowClass, L"", Style(), 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), this);
  if (!created) return false;
  hwnd_.reset(created);

  const CefRect initial = delegate_ ? delegate_->GetInitialBounds(this) : CefRect();
  if (!initial.IsEmpty()) {
    const RECT client = RectToPixels(initial, Dpi());
    const RECT window = WindowRectForClient(client);
    SetWindowPos(hwnd_.get(), nullptr, window.left, window.top, window.right - window.left,
                 window.bottom - window.top, SWP_NOZORDER | SWP_NOACTIVATE);
  } else {
    const CefSize preferred = GetPreferredSize();
    CenterWindow(preferred.IsEmpty() ? CefSize(kFallbackWidth, kFallbackHeight) : preferred);
  }
  last_bounds_ = GetBoundsInScreen();
  return true;
}

DWORD WindowImpl::Style() const {
  DWORD style = WS_CLIPCHILDREN | WS_SYSMENU;
  style |= frameless_ ? WS_POPUP : WS_CAPTION;
  if (can_resize_) style |= WS_THICKFRAME;
  if (can_maximize_) style |= WS_MAXIMIZEBOX;
  if (can_minimize_) style |= WS_MINIMIZEBOX;
  return style;
}

int WindowImpl::Dpi() const { return DpiForWindow(hwnd_.get()); }

RECT WindowImpl::WindowRectForClient(const RECT& client) const {
  RECT window = client;
  // A frameless window's client area is the whole window (WM_NCCALCSIZE).
  if (!frameless_) AdjustWindowRectExForDpi(&window, Style(), FALSE, 0, Dpi());
  return window;
}

// --- CefView --------------------------------------------------------------

void WindowImpl::SetBounds(const CefRect& bounds) {
  const RECT pixels = RectToPixels(bounds, Dpi());
  SetWindowPos(hwnd_.get(), nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

CefRect WindowImpl::GetBoundsInScreen() {
  RECT pixels{};
  if (!hwnd_ || !GetWindowRect(hwnd_.get(), &pixels)) return CefRect();
  return RectToDip(pixels, Dpi());
}

void WindowImpl::SetSize(const CefSize& size) {
  SetWindowPos(hwnd_.get(), nullptr, 0, 0, DipToPixels(size.width, Dpi()),
               DipToPixels(size.height, Dpi()), SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CefSize WindowImpl::GetSize() {
  const CefRect bounds = GetBoundsInScreen();
  return CefSize(bounds.width, bounds.height);
}

void WindowImpl::SetPosition(const CefPoint& position) {
  SetWindowPos(hwnd_.get(), nullptr, DipToPixels(position.x, Dpi()), DipToPixels(position.y, Dpi()),
               0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

CefPoint WindowImpl::GetPosition() {
  const CefRect bounds = GetBoundsInScreen();
  return CefPoint(bounds.x, bounds.y);
}

CefSize WindowImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

CefSize WindowImpl::GetMinimumSize() {
  return delegate_ ? delegate_->GetMinimumSize(this) : CefSize();
}

CefSize WindowImpl::GetMaximumSize() {
  return delegate_ ? delegate_->GetMaximumSize(this) : CefSize();
}

bool WindowImpl::IsVisible() { return hwnd_ && IsWindowVisible(hwnd_.get()); }

void WindowImpl::SetEnabled(bool enabled) {
  if (hwnd_) EnableWindow(hwnd_.get(), enabled);
}

bool WindowImpl::IsEnabled() { return hwnd_ && IsWindowEnabled(hwnd_.get()); }

bool WindowImpl::HasFocus() { return hwnd_ && GetFocus() == hwnd_.get(); }

void WindowImpl::RequestFocus() {
  if (hwnd_ && focusable_) SetFocus(hwnd_.get());
}

// --- CefPanel -------------------------------------------------------------

void WindowImpl::AddChildView(CefRefPtr<CefView> view) {
  CefRefPtr<CefBrowserView> browser_view = view ? view->AsBrowserView() : nullptr;
  auto* child = static_cast<BrowserViewImpl*>(browser_view.get());
  if (!child || child->IsAttached() || !hwnd_) return;
  children_.push_back(child);
  child->AttachTo(this, /*overlay=*/false);
  Layout();
}

void WindowImpl::RemoveChildView(CefRefPtr<CefView> view) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [&](const auto& child) { return child.get() == view.get(); });
  if (found == children_.end()) return;
  CefRefPtr<BrowserViewImpl> child = *found;
  children_.erase(found);
  child->Detach();
}

CefRefPtr<CefView> WindowImpl::GetChildViewAt(int index) {
  if (index < 0 || static_cast<size_t>(index) >= children_.size()) return nullptr;
  return children_[index].get();
}

void WindowImpl::Layout() {
  RECT client{};
  if (!hwnd_ || !GetClientRect(hwnd_.get(), &client)) return;
  const CefRect fill = RectToDip(client, Dpi());
  for (const auto& child : children_) child->SetBounds(fill);
}

// --- CefWindow ------------------------------------------------------------

void WindowImpl::Show() {
  if (!hwnd_) return;
  if (shown_once_) {
    ShowWindow(hwnd_.get(), IsWindowVisible(hwnd_.get()) ? SW_SHOW : SW_SHOWNORMAL);
    return;
  }
  shown_once_ = true;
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
  if (hwnd_ && !fullscreen_) ShowWindow(hwnd_.get(), SW_MAXIMIZE);
}

void WindowImpl::Minimize() {
  if (hwnd_) ShowWindow(hwnd_.get(), SW_MINIMIZE);
}

void WindowImpl::Restore() {
  if (!hwnd_) return;
  if (fullscreen_) {
    SetFullscreen(false);
    return;
  }
  ShowWindow(hwnd_.get(), SW_RESTORE);
}

void WindowImpl::SetFullscreen(bool fullscreen) {
  if (!hwnd_ || fullscreen == fullscreen_) return;
  CefRefPtr<WindowImpl> self(this);
  if (delegate_) delegate_->OnWindowFullscreenTransition(this, false);
  HWND hwnd = hwnd_.get();
  if (fullscreen) {
    maximized_before_fullscreen_ = IsZoomed(hwnd);
    if (maximized_before_fullscreen_) ShowWindow(hwnd, SW_RESTORE);
    GetWindowRect(hwnd, &rect_before_fullscreen_);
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
  std::wstring title(static_cast<size_t>(GetWindowTextLengthW(hwnd_.get())) + 1, L'\0');
  title.resize(static_cast<size_t>(
      GetWindowTextW(hwnd_.get(), title.data(), static_cast<int>(title.size()))));
  return CefString(title);
}

void WindowImpl::SetWindowIcon(CefRefPtr<CefImage> image) {
  window_icon_ = image;
  if (!hwnd_) return;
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

CefRefPtr<CefOverlayController> WindowImpl::AddOverlayView(CefRefPtr<CefView> view,
                                                           cef_docking_mode_t docking_mode,
                                                           bool /*can_activate*/) {
  CefRefPtr<CefBrowserView> browser_view = view ? view->AsBrowserView() : nullptr;
  auto* contents = static_cast<BrowserViewImpl*>(browser_view.get());
  if (!contents || contents->IsAttached() || !hwnd_) return nullptr;
  CefRefPtr<OverlayControllerImpl> overlay(new OverlayControllerImpl(this, contents, docking_mode));
  overlays_.push_back(overlay);
  contents->SetVisible(false);  // overlays start hidden
  contents->AttachTo(this, /*overlay=*/true);
  return overlay.get();
}

void WindowImpl::RemoveOverlay(OverlayControllerImpl* overlay) {
  auto found = std::find_if(overlays_.begin(), overlays_.end(),
                            [&](const auto& entry) { return entry.get() == overlay; });
  if (found == overlays_.end()) return;
  CefRefPtr<OverlayControllerImpl> removed = *found;
  overlays_.erase(found);
  removed->Invalidate();
  removed->view()->Detach();
}

void WindowImpl::RemoveOverlayOf(BrowserViewImpl* view) {
  for (const auto& overlay : overlays_) {
    if (overlay->view() == view) {
      RemoveOverlay(overlay.get());
      return;
    }
  }
}

CefRefPtr<CefDisplay> WindowImpl::GetDisplay() {
  return hwnd_ ? DisplayFor(MonitorFromWindow(hwnd_.get(), MONITOR_DEFAULTTONEAREST)) : nullptr;
}

CefRect WindowImpl::GetClientAreaBoundsInScreen() {
  RECT client{};
  if (!hwnd_ || !GetClientRect(hwnd_.get(), &client)) return CefRect();
  MapWindowPoints(hwnd_.get(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  return RectToDip(client, Dpi());
}

void WindowImpl::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  draggable_regions_ = regions;
}

// --- Native window --------------------------------------------------------

LRESULT WindowImpl::HitTest(POINT screen_point) {
  HWND hwnd = hwnd_.get();
  if (!hwnd) return HTNOWHERE;
  if (!frameless_) {
    const LRESULT hit =
        DefWindowProcW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(screen_point.x, screen_point.y));
    if (hit != HTCLIENT) return hit;
  } else if (can_resize_ && !fullscreen_ && !IsZoomed(hwnd)) {
    RECT window{};
    GetWindowRect(hwnd, &window);
    const int border = ResizeBorder(Dpi());
    const bool left = screen_point.x < window.left + border;
    const bool right = screen_point.x >= window.right - border;
    const bool top = screen_point.y < window.top + border;
    const bool bottom = screen_point.y >= window.bottom - border;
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
  const CefPoint dip(PixelsToDip(client.x, Dpi()), PixelsToDip(client.y, Dpi()));
  return IsInDraggableArea(draggable_regions_, dip) ? HTCAPTION : HTCLIENT;
}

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

void WindowImpl::OnPositionChanged() {
  Layout();
  const CefRect bounds = GetBoundsInScreen();
  if (!created_ || bounds == last_bounds_) return;
  last_bounds_ = bounds;
  if (delegate_) delegate_->OnWindowBoundsChanged(this, bounds);
}

void WindowImpl::OnNativeDestroyed() {
  for (const auto& overlay : overlays_) overlay->Invalidate();
  std::vector<CefRefPtr<BrowserViewImpl>> views = std::move(children_);
  for (const auto& overlay : overlays_) views.push_back(overlay->view());
  overlays_.clear();
  for (const auto& view : views) view->Detach();
  small_icon_.reset();
  big_icon_.reset();
  delegate_ = nullptr;
  std::erase_if(LiveWindows(), [this](const auto& window) { return window.get() == this; });
}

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
    if (message == WM_NCCALCSIZE && wparam && window->frameless_) return 0;
    return DefWindowProcW(hwnd, message, wparam, lparam);
  }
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
      if (delegate_) delegate_->OnWindowActivationChanged(this, LOWORD(wparam) != WA_INACTIVE);
      break;
    case WM_DPICHANGED: {
      const RECT* suggested = reinterpret_cast<RECT*>(lparam);
      SetWindowPos(hwnd, nullptr, suggested->left, suggested->top,
                   suggested->right - suggested->left, suggested->bottom - suggested->top,
                   SWP_NOZORDER | SWP_NOACTIVATE);
      return 0;
    }
    case WM_CLOSE:
      Close();
      return 0;
    case WM_DESTROY:
      closing_ = true;
      if (delegate_) delegate_->OnWindowDestroyed(this);
      break;
    case WM_NCDESTROY: {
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
