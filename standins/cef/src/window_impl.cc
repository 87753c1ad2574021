/*
 * Implements a top-level native window that hosts browser views, either as children stretched over
 * the client area or as overlays with controllers. Create registers the window class once, builds
 * the native window with a style from the delegate and sizes it. It then keeps the object alive in
 * a global list. Sizes cross the API in DIPs, converted with the window's DPI. On native
 * destruction, OnNativeDestroyed detaches every view, releases icons and the delegate, and drops
 * the global reference.
 */
#include "src/window_impl.h"

#include <algorithm>

#include "include/wrapper/cef_helpers.h"
#include "src/browser_view_impl.h"
#include "src/display_impl.h"
#include "src/dpi.h"
#include "src/overlay_controller_impl.h"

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
  // The static initializer runs the lambda once, so only the first caller's procedure is
  // registered and later calls do nothing.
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

}  // namespace

CefRefPtr<CefWindow> CefWindow::CreateTopLevelWindow(CefRefPtr<CefWindowDelegate> delegate) {
  CEF_REQUIRE_UI_THREAD();
  return WindowImpl::Create(delegate).get();
}

CefRefPtr<WindowImpl> WindowImpl::Create(CefRefPtr<CefWindowDelegate> delegate) {
  // refuse_native_windows makes Create fail before any object or window exists.
  if (refuse_native_windows) return nullptr;
  CefRefPtr<WindowImpl> window(new WindowImpl(delegate));
  // On failure the window is never listed, so its only reference drops with this return.
  if (!window->CreateNativeWindow()) return nullptr;
  LiveWindows().push_back(window);
  // The window is listed and marked created before OnWindowCreated, so the delegate can already
  // use it.
  window->created_ = true;
  if (delegate) delegate->OnWindowCreated(window.get());
  return window;
}

WindowImpl::WindowImpl(CefRefPtr<CefWindowDelegate> delegate) : delegate_(delegate) {}

// Clears the window's user data so it no longer points at this object; hwnd_ then destroys the
// native window if it still owns it.
WindowImpl::~WindowImpl() {
  if (hwnd_) SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
}

bool WindowImpl::CreateNativeWindow() {
  EnsureDpiAwareness();
  RegisterWindowClass(WindowProc);
  if (delegate_) {
    // Read before CreateWindowExW because Style() builds the window style from these flags.
    frameless_ = delegate_->IsFrameless(this);
    can_resize_ = delegate_->CanResize(this);
    can_maximize_ = delegate_->CanMaximize(this);
    can_minimize_ = delegate_->CanMinimize(this);
  }
  // Created at the origin with zero size and placed below; this object is passed as the creation
  // parameter.
  HWND created = CreateWindowExW(0, kWindowClass, L"", Style(), 0, 0, 0, 0, nullptr, nullptr,
                                 GetModuleHandleW(nullptr), this);
  if (!created) return false;
  hwnd_.reset(created);

  const CefRect initial = delegate_ ? delegate_->GetInitialBounds(this) : CefRect();
  if (!initial.IsEmpty()) {
    // Initial bounds are client-area bounds in DIPs: they are converted to pixels, then grown by
    // the frame for the window's DPI.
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
  // For example, a captioned window that can resize and maximize gets WS_CLIPCHILDREN | WS_SYSMENU
  // | WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX.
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
  // Unlike initial bounds, these are whole-window bounds, converted to pixels without any frame
  // adjustment.
  const RECT pixels = RectToPixels(bounds, Dpi());
  SetWindowPos(hwnd_.get(), nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

CefRect WindowImpl::GetBoundsInScreen() {
  RECT pixels{};
  // Empty when the native window is gone or the query fails, so GetSize and GetPosition then give
  // zeros.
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
  // Only browser views made by this code and not attached elsewhere are accepted. Any other view,
  // or a call after the native window is gone, is ignored.
  CefRefPtr<CefBrowserView> browser_view = view ? view->AsBrowserView() : nullptr;
  auto* child = dynamic_cast<BrowserViewImpl*>(browser_view.get());
  if (!child || child->IsAttached() || !hwnd_) return;
  children_.push_back(child);
  child->AttachTo(this, /*overlay=*/false);
  // Laid out at once so that the new child fills the client area.
  Layout();
}

void WindowImpl::RemoveChildView(CefRefPtr<CefView> view) {
  auto found = std::find_if(children_.begin(), children_.end(),
                            [&](const auto& child) { return child.get() == view.get(); });
  if (found == children_.end()) return;
  // Kept in a local reference because children_ may hold the last one, and Detach must run on a
  // live view.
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
  // Every child gets the same bounds, the whole client area in DIPs, so children stack over each
  // other.
  for (const auto& child : children_) child->SetBounds(fill);
}

// --- Overlays and what the window reports -------------------------------

CefRefPtr<CefOverlayController> WindowImpl::AddOverlayView(CefRefPtr<CefView> view,
                                                           cef_docking_mode_t docking_mode,
                                                           bool /*can_activate*/) {
  CefRefPtr<CefBrowserView> browser_view = view ? view->AsBrowserView() : nullptr;
  auto* contents = dynamic_cast<BrowserViewImpl*>(browser_view.get());
  // Same acceptance rule as AddChildView; can_activate is not used.
  if (!contents || contents->IsAttached() || !hwnd_) return nullptr;
  CefRefPtr<OverlayControllerImpl> overlay(new OverlayControllerImpl(this, contents, docking_mode));
  overlays_.push_back(overlay);
  // Hidden before attaching, so the overlay does not show until something makes it visible.
  contents->SetVisible(false);  // overlays start hidden
  contents->AttachTo(this, /*overlay=*/true);
  return overlay.get();
}

void WindowImpl::RemoveOverlay(OverlayControllerImpl* overlay) {
  auto found = std::find_if(overlays_.begin(), overlays_.end(),
                            [&](const auto& entry) { return entry.get() == overlay; });
  if (found == overlays_.end()) return;
  // Held locally so the controller outlives its erasure; it is invalidated before its view is
  // detached.
  CefRefPtr<OverlayControllerImpl> removed = *found;
  overlays_.erase(found);
  removed->Invalidate();
  removed->view()->Detach();
}

void WindowImpl::RemoveOverlayOf(BrowserViewImpl* view) {
  for (const auto& overlay : overlays_) {
    if (overlay->view() == view) {
      RemoveOverlay(overlay.get());
      // Stops after the first match, because RemoveOverlay erases from overlays_, which
      // invalidates this loop's iterators.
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
  // The RECT is read as its two corner POINTs and mapped from client to screen pixels before
  // conversion to DIPs.
  MapWindowPoints(hwnd_.get(), nullptr, reinterpret_cast<POINT*>(&client), 2);
  return RectToDip(client, Dpi());
}

void WindowImpl::SetDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  draggable_regions_ = regions;
}

void WindowImpl::OnNativeDestroyed() {
  // Controllers are invalidated first, and both lists are emptied before any view is detached.
  for (const auto& overlay : overlays_) overlay->Invalidate();
  std::vector<CefRefPtr<BrowserViewImpl>> views = std::move(children_);
  for (const auto& overlay : overlays_) views.push_back(overlay->view());
  overlays_.clear();
  for (const auto& view : views) view->Detach();
  small_icon_.reset();
  big_icon_.reset();
  delegate_ = nullptr;
  // Must stay last: removing the global reference may destroy this object.
  std::erase_if(LiveWindows(), [this](const auto& window) { return window.get() == this; });
}
