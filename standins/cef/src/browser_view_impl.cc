/*
 * Hosts a browser in a native child window of a WindowImpl. CreateBrowserView only stores the
 * creation arguments. AttachTo makes the child window, places it, tells the delegate, then creates
 * the browser, either at once or in a posted task when defer_browser_creation is set. Detach
 * destroys the window and tells the browser its host is gone. OnBrowserClosed drops the browser
 * and reports it to the delegate. The window procedure finds its view through GWLP_USERDATA, which
 * is set at WM_NCCREATE and cleared at WM_NCDESTROY and in the destructor.
 */
#include "src/browser_view_impl.h"

#include "include/wrapper/cef_helpers.h"
#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/dpi.h"
#include "src/runtime_tasks.h"
#include "src/window_impl.h"

namespace {

constexpr wchar_t kViewClass[] = L"Chrome_WidgetWin_0";

void RegisterViewClass(WNDPROC procedure) {
  // The class is registered once per process, with the first procedure passed. A failed
  // registration is not retried; CreateWindowExW then fails and hwnd_ stays empty.
  static const bool registered = [procedure] {
    WNDCLASSEXW window_class{sizeof(window_class)};
    window_class.lpfnWndProc = procedure;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    window_class.lpszClassName = kViewClass;
    return RegisterClassExW(&window_class) != 0;
  }();
  (void)registered;
}

}  // namespace

bool BrowserViewImpl::defer_browser_creation = false;

CefRefPtr<CefBrowserView> CefBrowserView::CreateBrowserView(
    CefRefPtr<CefClient> client, const CefString& url, const CefBrowserSettings& settings,
    CefRefPtr<CefDictionaryValue> extra_info, CefRefPtr<CefRequestContext> request_context,
    CefRefPtr<CefBrowserViewDelegate> delegate) {
  CEF_REQUIRE_UI_THREAD();
  return new BrowserViewImpl(client, url, settings, extra_info, request_context, delegate);
}

CefRefPtr<CefBrowserView> CefBrowserView::GetForBrowser(CefRefPtr<CefBrowser> browser) {
  if (!browser) return nullptr;
  // Matches by identity among live browsers, so a closed browser yields null, as does a browser
  // whose view was forgotten.
  for (const auto& live : LiveBrowsers()) {
    if (live->IsSame(browser)) return live->view();
  }
  return nullptr;
}

BrowserViewImpl::BrowserViewImpl(CefRefPtr<CefClient> client, const CefString& url,
                                 const CefBrowserSettings& settings,
                                 CefRefPtr<CefDictionaryValue> extra_info,
                                 CefRefPtr<CefRequestContext> request_context,
                                 CefRefPtr<CefBrowserViewDelegate> delegate)
    : client_(client),
      url_(url),
      settings_(settings),
      extra_info_(extra_info),
      request_context_(request_context),
      delegate_(delegate) {}

BrowserViewImpl::~BrowserViewImpl() {
  // A popup's view that never got its browser: the engine's page goes.
  if (engine::Engine* engine = engine::Engine::Get(); engine && engine_window_) {
    engine->ReleaseWindow(*engine_window_);
  }
  // Clears the back-pointer so that messages reaching the window after this point find no view.
  if (hwnd_) SetWindowLongPtrW(hwnd_.get(), GWLP_USERDATA, 0);
  // Stops the browser from reaching this view once it is destroyed.
  if (browser_) browser_->ForgetView();
}

CefRefPtr<CefWindow> BrowserViewImpl::GetWindow() { return window_; }

CefRefPtr<CefView> BrowserViewImpl::GetParentView() {
  // An overlay is not treated as a child of its window, so it reports no parent view.
  if (!window_ || overlay_) return nullptr;
  return window_;
}

void BrowserViewImpl::SetBounds(const CefRect& bounds) {
  bounds_ = bounds;
  PlaceNativeWindow();
}

CefRect BrowserViewImpl::GetBoundsInScreen() {
  if (!window_) return bounds_;
  const CefRect client = window_->GetClientAreaBoundsInScreen();
  // bounds_ are relative to the window's client area. Example: a client area at (100,50) with
  // bounds (10,20,300,200) gives (110,70,300,200) on screen.
  return CefRect(client.x + bounds_.x, client.y + bounds_.y, bounds_.width, bounds_.height);
}

void BrowserViewImpl::SetSize(const CefSize& size) {
  SetBounds(CefRect(bounds_.x, bounds_.y, size.width, size.height));
}

void BrowserViewImpl::SetPosition(const CefPoint& position) {
  SetBounds(CefRect(position.x, position.y, bounds_.width, bounds_.height));
}

CefSize BrowserViewImpl::GetPreferredSize() {
  return delegate_ ? delegate_->GetPreferredSize(this) : CefSize();
}

CefSize BrowserViewImpl::GetMinimumSize() {
  return delegate_ ? delegate_->GetMinimumSize(this) : CefSize();
}

CefSize BrowserViewImpl::GetMaximumSize() {
  return delegate_ ? delegate_->GetMaximumSize(this) : CefSize();
}

void BrowserViewImpl::SetVisible(bool visible) {
  visible_ = visible;
  // SW_SHOWNA shows without activating. visible_ also sets the initial style in AttachTo.
  if (hwnd_) ShowWindow(hwnd_.get(), visible ? SW_SHOWNA : SW_HIDE);
}

bool BrowserViewImpl::IsDrawn() { return hwnd_ && IsWindowVisible(hwnd_.get()); }

void BrowserViewImpl::SetEnabled(bool enabled) {
  enabled_ = enabled;
  if (hwnd_) EnableWindow(hwnd_.get(), enabled);
}

bool BrowserViewImpl::HasFocus() {
  HWND focused = GetFocus();
  // Focus counts when it is on the view window or on any descendant, such as the render widget.
  return hwnd_ && focused && (focused == hwnd_.get() || IsChild(hwnd_.get(), focused));
}

void BrowserViewImpl::RequestFocus() {
  if (!hwnd_ || !focusable_) return;
  // Without a render widget, focus goes to the view window, whose WM_SETFOCUS passes it to its
  // first child if one exists.
  HWND target = browser_ ? browser_->GetWindowHandle() : nullptr;
  ::SetFocus(target ? target : hwnd_.get());
}

CefRefPtr<CefBrowser> BrowserViewImpl::GetBrowser() { return browser_.get(); }

cef_runtime_style_t BrowserViewImpl::GetRuntimeStyle() {
  const cef_runtime_style_t style =
      delegate_ ? delegate_->GetBrowserRuntimeStyle() : CEF_RUNTIME_STYLE_DEFAULT;
  // Callers never see DEFAULT; it resolves to CHROME.
  return style == CEF_RUNTIME_STYLE_DEFAULT ? CEF_RUNTIME_STYLE_CHROME : style;
}

// CreateBrowser reads these fields, so this must come before the browser is created for it to be a
// popup.
void BrowserViewImpl::SetOpener(HWND opener_window, bool is_devtools) {
  opener_window_ = opener_window;
  is_popup_ = true;
  is_devtools_ = is_devtools;
}

void BrowserViewImpl::AttachTo(WindowImpl* window, bool overlay) {
  RegisterViewClass(WindowProc);
  window_ = window;
  overlay_ = overlay;
  DWORD style = WS_CHILD | WS_CLIPCHILDREN | WS_CLIPSIBLINGS;
  if (visible_) style |= WS_VISIBLE;
  if (!enabled_) style |= WS_DISABLED;
  // The window starts with zero size until PlaceNativeWindow sizes it. Passing this as the create
  // parameter is how WM_NCCREATE links the window to the view.
  hwnd_.reset(CreateWindowExW(0, kViewClass, L"", style, 0, 0, 0, 0, window->GetWindowHandle(),
                              nullptr, GetModuleHandleW(nullptr), this));
  // Overlays lie above the window's child views.
  if (hwnd_) {
    // HWND_BOTTOM keeps ordinary views beneath sibling overlays.
    SetWindowPos(hwnd_.get(), overlay ? HWND_TOP : HWND_BOTTOM, 0, 0, 0, 0,
                 SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
  }
  PlaceNativeWindow();
  if (delegate_) delegate_->OnWindowChanged(this, true);
  if (defer_browser_creation) {
    CefRefPtr<BrowserViewImpl> self(this);
    // The reference keeps the view alive until the task runs. CreateBrowser then does nothing if a
    // browser exists or the view was detached meanwhile.
    PostRuntimeTask([self] { self->CreateBrowser(); });
    return;
  }
  CreateBrowser();
}

void BrowserViewImpl::CreateBrowser() {
  if (browser_ || !hwnd_ || !window_) return;
  BrowserImpl::Params params;
  params.client = client_;
  params.url = url_.ToString();
  params.settings = settings_;
  params.extra_info = extra_info_;
  params.request_context = request_context_;
  params.opener_window = opener_window_;
  params.is_popup = is_popup_;
  params.is_devtools = is_devtools_;
  params.engine_window = std::move(engine_window_);
  // The reset matters: a moved-from optional is still engaged, and the destructor would otherwise
  // release a page the browser now owns.
  engine_window_.reset();
  browser_ = BrowserImpl::Create(this, std::move(params));
}

void BrowserViewImpl::Detach() {
  if (!window_) return;
  // Holds the view alive while the delegate and the browser are called. The order is: window
  // cleared, native window destroyed, delegate told, then browser told.
  CefRefPtr<BrowserViewImpl> self(this);
  window_ = nullptr;
  hwnd_.reset();
  if (delegate_) delegate_->OnWindowChanged(this, false);
  if (browser_) browser_->OnHostDestroyed();
}

void BrowserViewImpl::OnBrowserClosed() {
  // browser_ is already null when the delegate runs; the local reference keeps the browser alive
  // for the call.
  CefRefPtr<BrowserImpl> browser = std::move(browser_);
  if (delegate_ && browser) delegate_->OnBrowserDestroyed(this, browser.get());
}

void BrowserViewImpl::PlaceNativeWindow() {
  if (!hwnd_ || !window_) return;
  // Bounds are scaled to physical pixels at the window's DPI.
  const RECT pixels = RectToPixels(bounds_, window_->Dpi());
  SetWindowPos(hwnd_.get(), nullptr, pixels.left, pixels.top, pixels.right - pixels.left,
               pixels.bottom - pixels.top, SWP_NOZORDER | SWP_NOACTIVATE);
}

LRESULT CALLBACK BrowserViewImpl::WindowProc(HWND hwnd, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  // WM_NCCREATE carries the create parameter. Messages sent before it find view null.
  if (message == WM_NCCREATE) {
    auto* create = reinterpret_cast<CREATESTRUCTW*>(lparam);
    SetWindowLongPtrW(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(create->lpCreateParams));
  }
  auto* view = reinterpret_cast<BrowserViewImpl*>(GetWindowLongPtrW(hwnd, GWLP_USERDATA));
  switch (message) {
    case WM_SIZE: {
      // The render widget fills the view.
      HWND widget = ::GetWindow(hwnd, GW_CHILD);
      if (widget) {
        SetWindowPos(widget, nullptr, 0, 0, LOWORD(lparam), HIWORD(lparam),
                     SWP_NOZORDER | SWP_NOACTIVATE);
      }
      break;
    }
    case WM_SETFOCUS:
      // The keyboard goes on to the page, as in a views host: a view asked
      // to take it before its browser's widget existed (a tab focused as it
      // is created) passes it on rather than keeping the keys.
      if (HWND widget = ::GetWindow(hwnd, GW_CHILD)) ::SetFocus(widget);
      return 0;
    case WM_NCHITTEST:
      // A child view lets the window's draggable regions and resize borders
      // through; an overlay is all page.
      if (view && view->window_ && !view->overlay_) {
        // Screen coordinates can be negative on multi-monitor layouts, so they are read as signed
        // shorts.
        const POINT point{static_cast<short>(LOWORD(lparam)), static_cast<short>(HIWORD(lparam))};
        // HTTRANSPARENT hands every point the window's HitTest does not call client to the parent
        // window.
        return view->window_->HitTest(point) == HTCLIENT ? HTCLIENT : HTTRANSPARENT;
      }
      return HTCLIENT;
    case WM_NCDESTROY:
      // The system is destroying the window, so hwnd_ gives it up without destroying it a second
      // time.
      if (view) (void)view->hwnd_.release();
      SetWindowLongPtrW(hwnd, GWLP_USERDATA, 0);
      break;
    default:
      break;
  }
  return DefWindowProcW(hwnd, message, wparam, lparam);
}
