// The native popover's window: its class, showing and hiding, presenting the
// drawn bitmap and the opening animation.

#include "popover/toolbar_popover.h"

#include <utility>

#include "popover/popover_geometry.h"
#include "popover/toolbar_popover_messages.h"

namespace {

// The class is registered under this name and the window is created by the same name, so both uses
// must stay identical.
constexpr wchar_t kWindowClass[] = L"Halvo.Tavrin.ToolbarPopover.Layered";
// WS_EX_NOACTIVATE keeps the owner active and WS_EX_LAYERED lets UpdateLayeredWindow composite the
// bitmap. WS_EX_TOOLWINDOW keeps it off the taskbar, and WS_EX_TOPMOST keeps it above other
// windows.
constexpr DWORD kExtendedStyles =
    WS_EX_NOACTIVATE | WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_TOPMOST;

// Registered once per process.
ATOM g_window_class = 0;

// Once g_window_class is nonzero, later calls return at once, so the procedure passed on later
// calls is ignored. The class gets no style and no background brush, which leaves erasing to
// WM_ERASEBKGND.
bool RegisterWindowClass(WNDPROC procedure) {
  if (g_window_class) return true;
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.hCursor = LoadCursorW(nullptr, IDC_ARROW);
  window_class.lpszClassName = kWindowClass;
  g_window_class = RegisterClassExW(&window_class);
  // Another module of the process may have registered it first; the class
  // is found by name all the same.
  return g_window_class != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

ToolbarPopover* ToolbarPopover::hooked_ = nullptr;

ToolbarPopover::ToolbarPopover() = default;

// The callback is cleared first, so nothing during teardown can report to the owner. The hook is
// dropped before the window is hidden.
ToolbarPopover::~ToolbarPopover() {
  on_result_ = nullptr;
  DropHook();
  if (window_) {
    StopTimers();
    ShowWindow(window_.Get(), SW_HIDE);
  }
  // The window, the bitmap and GDI+ follow as members.
}

bool ToolbarPopover::Show(HWND owner, int x, int y, int width, int height, PopoverContent content,
                          ResultCallback on_result) {
  if (!owner || width <= 0 || height <= 0 || !gdiplus_.IsStarted()) return false;
  // GetDpiForWindow yields 0 for a handle it cannot use; 96 is then taken as the unscaled DPI.
  dpi_ = static_cast<int>(GetDpiForWindow(owner));
  if (dpi_ == 0) dpi_ = 96;
  POINT origin{0, 0};
  if (!ClientToScreen(owner, &origin)) return false;
  // DIP become pixels at the owner's DPI, then the owner's client origin is added, so x_ and y_
  // are screen coordinates.
  x_ = ScaleDip(x, dpi_) + origin.x;
  y_ = ScaleDip(y, dpi_) + origin.y;
  width_ = ScaleDip(width, dpi_);
  height_ = ScaleDip(height, dpi_);

  // An existing window is reused. Setting GWLP_HWNDPARENT on a top-level popup changes its owner,
  // so one window can serve successive owners.
  if (window_) {
    if (GetWindow(window_.Get(), GW_OWNER) != owner) {
      SetWindowLongPtrW(window_.Get(), GWLP_HWNDPARENT, reinterpret_cast<LONG_PTR>(owner));
    }
  } else if (!CreatePopoverWindow(owner)) {
    return false;
  }
  // Zeroing the size makes Present return early, so no bitmap of the wrong size is ever shown.
  if (!surface_.Resize(width_, height_)) {
    width_ = 0;
    height_ = 0;
    return false;
  }

  content_ = std::move(content);
  on_result_ = std::move(on_result);
  SetWindowTextW(window_.Get(), content_.title.c_str());
  draw_.scrollOffset = 0;
  draw_.closeHovered = false;
  draw_.actionHovered = false;
  // Until kMessageShown is handled, WM_ACTIVATE with WA_INACTIVE is ignored; showing the window
  // can move the activation about.
  ignore_deactivation_ = true;
  Render();

  // The first frame is fully transparent and raised 7 DIP above the final place. The animation
  // timer then steps it into place.
  animating_ = true;
  animation_start_ = GetTickCount64();
  Present(0, ScaleDip(7, dpi_));

  // hooked_ is set even when the hook already exists, because the hook procedure reads it on every
  // button press.
  hooked_ = this;
  if (!mouse_hook_) {
    // Not checked: without the hook, clicks elsewhere just do not dismiss.
    mouse_hook_.Reset(SetWindowsHookExW(WH_MOUSE_LL, &ToolbarPopover::MouseHookProc,
                                        GetModuleHandleW(nullptr), 0));
  }
  // SW_SHOWNOACTIVATE and SWP_NOACTIVATE keep the activation with the owner. SetWindowPos
  // reasserts topmost when the window is reused.
  ShowWindow(window_.Get(), SW_SHOWNOACTIVATE);
  SetWindowPos(window_.Get(), HWND_TOPMOST, 0, 0, 0, 0,
               SWP_NOSIZE | SWP_NOMOVE | SWP_NOACTIVATE | SWP_SHOWWINDOW);
  SetTimer(window_.Get(), kAnimationTimer, kAnimationPeriodMs, nullptr);
  // Showing changes the activation; until this arrives, losing it is no
  // reason to dismiss.
  PostMessageW(window_.Get(), kMessageShown, 0, 0);
  return true;
}

// The callback is dropped before anything else. A dismissal notice still queued then finds
// on_result_ empty and starts no timer.
void ToolbarPopover::Hide() {
  on_result_ = nullptr;
  DropHook();
  if (!window_) return;
  StopTimers();
  animating_ = false;
  ShowWindow(window_.Get(), SW_HIDE);
}

bool ToolbarPopover::IsVisible() const { return window_ && IsWindowVisible(window_.Get()); }

// window_ is filled from WM_NCCREATE inside CreateWindowExW. The equality check confirms the
// returned handle is the one the procedure stored.
bool ToolbarPopover::CreatePopoverWindow(HWND owner) {
  if (!RegisterWindowClass(&ToolbarPopover::WindowProc)) return false;
  // WM_NCCREATE hands the handle to window_ before this returns.
  HWND window = CreateWindowExW(kExtendedStyles, kWindowClass, L"", WS_POPUP, 0, 0, 1, 1, owner,
                                nullptr, GetModuleHandleW(nullptr), this);
  return window != nullptr && window_.Get() == window;
}

// WM_NCCREATE is the first message that carries lpCreateParams. Earlier messages, and any after
// WM_NCDESTROY clears the user data, fall through to DefWindowProcW.
LRESULT CALLBACK ToolbarPopover::WindowProc(HWND window, UINT message, WPARAM wparam,
                                            LPARAM lparam) {
  if (message == WM_NCCREATE) {
    auto* popover =
        static_cast<ToolbarPopover*>(reinterpret_cast<CREATESTRUCTW*>(lparam)->lpCreateParams);
    SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(popover));
    popover->window_.Reset(window);
  }
  auto* popover = reinterpret_cast<ToolbarPopover*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (!popover) return DefWindowProcW(window, message, wparam, lparam);
  return popover->HandleMessage(window, message, wparam, lparam);
}

// AC_SRC_ALPHA composites per-pixel alpha from the premultiplied bitmap, and alpha scales the
// whole window on top of that. Example: alpha 0 with offset 7 places an invisible window whose top
// is at y_ - 7.
void ToolbarPopover::Present(int alpha, int offset) {
  if (!window_ || !surface_.dc() || width_ <= 0 || height_ <= 0) return;
  ScopedScreenDc screen;
  POINT destination{x_, y_ - offset};
  SIZE size{width_, height_};
  POINT source{0, 0};
  BLENDFUNCTION blend{AC_SRC_OVER, 0, static_cast<BYTE>(alpha), AC_SRC_ALPHA};
  UpdateLayeredWindow(window_.Get(), screen.Get(), &destination, &size, surface_.dc(), &source, 0,
                      &blend, ULW_ALPHA);
}

// Elapsed milliseconds since Show, with the DPI, give the frame. When the frame is done, the timer
// is killed so StepOpenAnimation stops being called.
void ToolbarPopover::StepOpenAnimation() {
  if (!animating_) return;
  const AnimationFrame frame = OpenAnimationFrame(GetTickCount64() - animation_start_, dpi_);
  Present(frame.alpha, frame.offset);
  if (frame.done) {
    animating_ = false;
    KillTimer(window_.Get(), kAnimationTimer);
  }
}

// KillTimer on a timer that is not running just fails, so both timers can be stopped
// unconditionally.
void ToolbarPopover::StopTimers() {
  KillTimer(window_.Get(), kAnimationTimer);
  KillTimer(window_.Get(), kDismissTimer);
}

// hooked_ is cleared only while it still names this popover, so dropping one popover's hook never
// clears another popover's pointer.
void ToolbarPopover::DropHook() {
  if (hooked_ == this) hooked_ = nullptr;
  mouse_hook_.Reset();
}
