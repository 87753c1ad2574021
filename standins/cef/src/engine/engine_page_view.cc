// The page on screen: the engine's frames painted into the browser's render
// widget at the window's size and DPI, and the window's mouse, wheel, keys
// and focus handed to the page.

#include <algorithm>
#include <cmath>
#include <optional>
#include <utility>

#include "include/cef_client.h"
#include "src/browser_impl.h"
#include "src/dpi.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/key_events.h"
#include "src/engine/page_drop_target.h"
#include "src/runtime_tasks.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

// Frames come as JPEG: several times quicker to make and decode than PNG at
// the same size, which keeps scrolling and typing smooth.
constexpr char kFrameFormat[] = "jpeg";
constexpr int kFrameQuality = 90;
constexpr int kLargestFrame = 16384;
// The engine captures no frame while three of its frames wait for their
// acknowledgement, and never captures the skipped picture later: the last
// change of a burst (a spinner that stops, a page drawn after a jump) can be
// lost, and a page that then stands still would show an older picture until
// something else changed. So once no frame has come for this long after a
// burst of two or more, the screencast starts again, which captures the page
// as it stands. A lone frame needs none: a skip takes three frames in
// flight, all of which arrive.
constexpr int kFramesSettleMs = 200;
// While the page moves to its next document (its commit, which the page it
// leaves may hold up for as long as its pagehide handlers run), the engine
// refuses to start its frames, and a refused start leaves the page with
// none for good. So the start is asked for again, this much later, until
// the engine takes it.
constexpr int kScreencastRetryMs = 25;
// The engine makes a page's window fullscreen some tens of milliseconds
// after the page's own change: its state is read this often, for a second
// at most (a page that asks while its focus emulation is on, as a page with
// the keyboard does, is made fullscreen within a window that stays as it
// is).
constexpr int kWindowStateRetryMs = 25;
constexpr int kWindowStateTries = 40;

// The signed coordinates of a mouse message's point.
int PointX(LPARAM point) { return static_cast<short>(LOWORD(point)); }
int PointY(LPARAM point) { return static_cast<short>(HIWORD(point)); }

// The buttons held during a mouse message, as the engine counts them.
int EngineButtons(WPARAM wparam) {
  int buttons = 0;
  if (wparam & MK_LBUTTON) buttons |= 1;
  if (wparam & MK_RBUTTON) buttons |= 2;
  if (wparam & MK_MBUTTON) buttons |= 4;
  return buttons;
}

// The buttons by their index (left, right, middle), as the engine names them.
constexpr const char* kButtonNames[] = {"left", "right", "middle"};

// The button a move is made with, as the engine takes it: a move with the
// left button held drags (selects text), one with "none" only hovers.
const char* MoveButton(WPARAM wparam) {
  if (wparam & MK_LBUTTON) return "left";
  if (wparam & MK_MBUTTON) return "middle";
  if (wparam & MK_RBUTTON) return "right";
  return "none";
}

}  // namespace

void EnginePage::StartScreencast() {
  ApplySize();
  AskForScreencast(++screencast_starts_);
}

void EnginePage::AskForScreencast(int start) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("format", kFrameFormat);
  params->SetInt("quality", kFrameQuality);
  params->SetInt("maxWidth", kLargestFrame);
  params->SetInt("maxHeight", kLargestFrame);
  params->SetInt("everyNthFrame", 1);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("Page.startScreencast", params,
       [weak, start](CefRefPtr<CefDictionaryValue>, const std::string& error) {
         if (error != kNoActivePage) return;
         PostDelayedRuntimeTask(
             [weak, start] {
               std::shared_ptr<EnginePage> page = weak.lock();
               if (page && !page->closed_ && start == page->screencast_starts_) {
                 page->AskForScreencast(start);
               }
             },
             kScreencastRetryMs);
       });
}

bool EnginePage::ApplySize() {
  HWND window = browser_->GetWindowHandle();
  // The headless path sizes the page once its session is ready, the pixel
  // path once its window is measured (the session is ready after that).
  const bool paints_window = engine_.paints_windows();
  const bool can_size = paints_window ? window_.scale > 0 : ready_;
  if (!window || !can_size) return false;
  RECT area{};
  GetClientRect(window, &area);
  const int dpi = DpiForWindow(window);
  // An empty window (minimised, not laid out yet) keeps the last size: an
  // empty size would end the override.
  if (area.right <= 0 || area.bottom <= 0) return false;
  const ViewSize size{PixelsToDip(area.right, dpi), PixelsToDip(area.bottom, dpi), dpi, zoom_};
  if (size == view_size_) return false;
  view_size_ = size;
  // Zoom lays the page out in larger CSS pixels: fewer of them fill the
  // view, each covering more device pixels, as a desktop browser's zoom does.
  const int width = std::max(static_cast<int>(std::lround(size.width / zoom_)), 1);
  const int height = std::max(static_cast<int>(std::lround(size.height / zoom_)), 1);
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetInt("width", width);
  params->SetInt("height", height);
  // The headful engine draws a page at its own device scale whatever is
  // asked; the pixel path stretches its pictures to the window's DPI and zoom.
  params->SetDouble("deviceScaleFactor",
                    paints_window ? window_.scale
                                  : static_cast<double>(dpi) / USER_DEFAULT_SCREEN_DPI * zoom_);
  params->SetBool("mobile", false);
  SendNow("Emulation.setDeviceMetricsOverride", params);
  if (!paints_window) return true;
  // The window holds the page at that size below the engine's own bars
  // (the engine keeps a window no smaller than its least size; the page
  // is laid out at the size above all the same).
  window_.page = {width, height};
  // Until the window's state is known after the page's fullscreen changed,
  // neither way of resizing it fits: the protocol's could end the
  // fullscreen the page has just entered, and the helper's could come
  // after the protocol's once the page has left it.
  if (window_.state_pending) return true;
  if (window_.fullscreen) {
    // The pixel helper gives the fullscreen window, which has no bars, the
    // page's size on the engine's screen.
    engine_.ResizeWindowOf(*this, {std::lround(width * window_.scale),
                                   std::lround(height * window_.scale)});
    return true;
  }
  CefRefPtr<CefDictionaryValue> bounds = Params();
  bounds->SetInt("left", window_.place.x);
  bounds->SetInt("top", window_.place.y);
  bounds->SetInt("width", width + window_.chrome.cx);
  bounds->SetInt("height", height + window_.chrome.cy);
  CefRefPtr<CefDictionaryValue> window_bounds = Params();
  window_bounds->SetInt("windowId", window_.id);
  window_bounds->SetDictionary("bounds", bounds);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  engine_.Send("Browser.setWindowBounds", window_bounds, std::string(),
               [weak](CefRefPtr<CefDictionaryValue>, const std::string&) {
                 if (std::shared_ptr<EnginePage> page = weak.lock()) page->OnWindowPlaced();
               });
  return true;
}

void EnginePage::OnPageFullscreen(bool fullscreen) {
  // The engine makes the page's window fullscreen a moment after the page's
  // own change, or leaves it as it is with its bars. Its size waits from
  // before the handler hears of the change, which may resize the view.
  if (fullscreen != browser_->IsFullscreen() && engine_.paints_windows() && window_.id) {
    window_.state_pending = true;
    ReadWindowFullscreen(++window_.state_reads, kWindowStateTries);
  }
  browser_->SetPageFullscreen(fullscreen);
}

void EnginePage::ReadWindowFullscreen(int serial, int tries) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetInt("windowId", window_.id);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  engine_.Send(
      "Browser.getWindowBounds", params, std::string(),
      [weak, serial, tries](CefRefPtr<CefDictionaryValue> result, const std::string&) {
        std::shared_ptr<EnginePage> page = weak.lock();
        if (!page || page->closed_ || serial != page->window_.state_reads) return;
        CefRefPtr<CefDictionaryValue> bounds = result ? result->GetDictionary("bounds") : nullptr;
        const bool fullscreen = bounds && bounds->GetString("windowState") == "fullscreen";
        if (fullscreen != page->browser_->IsFullscreen() && tries > 1) {
          PostDelayedRuntimeTask(
              [weak, serial, tries] {
                if (std::shared_ptr<EnginePage> later = weak.lock()) {
                  later->ReadWindowFullscreen(serial, tries - 1);
                }
              },
              kWindowStateRetryMs);
          return;
        }
        page->window_.state_pending = false;
        page->window_.fullscreen = fullscreen;
        page->view_size_ = {};
        page->ApplySize();
        if (HWND window = page->browser_->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
      });
}

void EnginePage::SetZoomLevel(double level) {
  zoom_ = std::pow(1.2, level);
  ApplySize();
}

void EnginePage::OnScreencastFrame(std::shared_ptr<const Bitmap> frame, int frames_received) {
  burst_frames_ += frames_received;
  const int serial = ++frame_serial_;
  std::weak_ptr<EnginePage> weak = weak_from_this();
  PostDelayedRuntimeTask(
      [weak, serial] {
        if (std::shared_ptr<EnginePage> page = weak.lock()) page->OnFramesSettled(serial);
      },
      kFramesSettleMs);
  if (!frame) return;
  frame_ = std::move(frame);
  ++frames_shown_;
  if (HWND window = browser_->GetWindowHandle()) InvalidateRect(window, nullptr, FALSE);
}

void EnginePage::OnFramesSettled(int serial) {
  if (closed_ || serial != frame_serial_) return;
  const bool maybe_skipped = burst_frames_ >= 2;
  burst_frames_ = 0;
  if (!maybe_skipped) return;
  Send("Page.stopScreencast", Params());
  StartScreencast();
}

void EnginePage::Paint(HWND window) {
  PAINTSTRUCT paint{};
  HDC dc = BeginPaint(window, &paint);
  RECT area{};
  GetClientRect(window, &area);
  int covered_width = 0;
  int covered_height = 0;
  if (engine_.paints_windows()) {
    PaintWindow(dc, &covered_width, &covered_height);
  } else if (frame_) {
    const BITMAPINFO info = TopDownInfo(frame_->width, frame_->height);
    if (zoom_ == 1.0) {
      SetDIBitsToDevice(
          dc, 0, 0, static_cast<DWORD>(frame_->width), static_cast<DWORD>(frame_->height), 0, 0,
          0, static_cast<UINT>(frame_->height), frame_->pixels.data(), &info, DIB_RGB_COLORS);
      covered_width = frame_->width;
      covered_height = frame_->height;
    } else {
      // The engine's frames of a zoomed page come in its CSS pixels: each
      // covers zoom times as many of the window's.
      covered_width = static_cast<int>(std::lround(frame_->width * zoom_));
      covered_height = static_cast<int>(std::lround(frame_->height * zoom_));
      SetStretchBltMode(dc, HALFTONE);
      StretchDIBits(dc, 0, 0, covered_width, covered_height, 0, 0, frame_->width, frame_->height,
                    frame_->pixels.data(), &info, DIB_RGB_COLORS, SRCCOPY);
    }
  }
  // What no frame covers yet (before the first, or while the window grows).
  HBRUSH white = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
  const RECT right{covered_width, 0, area.right, area.bottom};
  const RECT below{0, covered_height, std::min<LONG>(covered_width, area.right), area.bottom};
  if (right.left < right.right) FillRect(dc, &right, white);
  if (below.top < below.bottom) FillRect(dc, &below, white);
  EndPaint(window, &paint);
}

CefRefPtr<CefDictionaryValue> EnginePage::MouseEvent(const char* type, LPARAM point,
                                                     const char* button, int buttons,
                                                     int click_count, double delta_x,
                                                     double delta_y) const {
  HWND window = browser_->GetWindowHandle();
  const int dpi = DpiForWindow(window);
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("type", type);
  // The page's CSS pixels: DIP divided by the zoom.
  params->SetDouble("x", PointX(point) * double{USER_DEFAULT_SCREEN_DPI} / dpi / zoom_);
  params->SetDouble("y", PointY(point) * double{USER_DEFAULT_SCREEN_DPI} / dpi / zoom_);
  params->SetInt("modifiers", EngineModifiers(CurrentModifiers()));
  params->SetString("button", button);
  params->SetInt("buttons", buttons);
  if (click_count) params->SetInt("clickCount", click_count);
  if (delta_x || delta_y) {
    params->SetDouble("deltaX", delta_x);
    params->SetDouble("deltaY", delta_y);
  }
  return params;
}

void EnginePage::SendMouse(const char* type, LPARAM point, const char* button, int buttons,
                           int click_count, double delta_x, double delta_y) {
  CefRefPtr<CefDictionaryValue> params =
      MouseEvent(type, point, button, buttons, click_count, delta_x, delta_y);
  const bool move = std::string(type) == "mouseMoved";
  if (move || std::string(type) == "mouseWheel") OnPointerInput();
  if (move && mouse_move_in_flight_) {
    // Moves are many: only the latest waits while one is on its way.
    pending_mouse_move_ = params;
    return;
  }
  if (!move) {
    // A move that waits goes first: a release must not overtake the drag's
    // last move.
    if (CefRefPtr<CefDictionaryValue> waiting = std::exchange(pending_mouse_move_, nullptr)) {
      SendMove(waiting);
    }
    blurred_since_pointer_input_ = false;
    Send("Input.dispatchMouseEvent", params);
    return;
  }
  SendMove(params);
}

void EnginePage::SendMove(CefRefPtr<CefDictionaryValue> params) {
  // The move that waited while this one was on its way follows it, and so
  // on: the last move of a burst always reaches the page.
  mouse_move_in_flight_ = true;
  blurred_since_pointer_input_ = false;
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("Input.dispatchMouseEvent", params,
       [weak](CefRefPtr<CefDictionaryValue>, const std::string&) {
         std::shared_ptr<EnginePage> page = weak.lock();
         if (!page) return;
         page->mouse_move_in_flight_ = false;
         if (CefRefPtr<CefDictionaryValue> next = std::exchange(page->pending_mouse_move_, nullptr)) {
           page->SendMove(next);
         }
       });
}

bool EnginePage::SendKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  const std::optional<CefKeyEvent> event = KeyEventOf(message, wparam, lparam, CurrentModifiers());
  if (!event) return false;
  CefRefPtr<CefClient> client = browser_->GetClient();
  CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
  if (handler) {
    MSG os_event{window, message, wparam, lparam, static_cast<DWORD>(GetMessageTime()), {}};
    bool is_keyboard_shortcut = false;
    if (handler->OnPreKeyEvent(browser_, *event, &os_event, &is_keyboard_shortcut)) return true;
  }
  // The engine gives a page its focus back with every key it is sent, even
  // when the page's window is no longer its active one (a window opened
  // since took that), and then blurs it only when that window is
  // deactivated again: the page would stay focused after another page took
  // the keyboard. So the page is made the active window before its keys.
  if (engine_.paints_windows()) Activate();
  Send("Input.dispatchKeyEvent", EngineKeyEvent(*event));
  return true;
}

void EnginePage::SendPointerLeave() {
  // A move off the page's viewport, where the engine hovers nothing; it
  // supersedes a move still waiting to be sent. A page without the keyboard
  // lets go of the focus the pointer gave it at once.
  pending_mouse_move_ = nullptr;
  blurred_since_pointer_input_ = false;
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("Input.dispatchMouseEvent", MouseEvent("mouseMoved", MAKELPARAM(-1, -1), "none", 0, 0),
       [weak](CefRefPtr<CefDictionaryValue>, const std::string&) {
         if (std::shared_ptr<EnginePage> page = weak.lock()) page->LetPointerFocusGo();
       });
}

void EnginePage::OnPointerLeft() {
  if (std::exchange(pointer_in_page_, false)) SendPointerLeave();
}

void EnginePage::TrackLeave(HWND window) {
  // Only a pointer that is over the window can leave it: a move told to the
  // window otherwise (as by another program) would be followed by a leave at
  // once.
  POINT cursor{};
  if (tracking_leave_ || !GetCursorPos(&cursor) || WindowFromPoint(cursor) != window) return;
  TRACKMOUSEEVENT track{sizeof(track), TME_LEAVE, window, 0};
  tracking_leave_ = TrackMouseEvent(&track) != FALSE;
}

bool EnginePage::HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                     LRESULT* result) {
  *result = 0;
  switch (message) {
    case WM_PAINT:
      Paint(window);
      return true;
    case WM_ERASEBKGND:
      *result = 1;  // the frame covers what it paints, the rest is filled
      return true;
    case WM_SIZE:
    case WM_DPICHANGED_AFTERPARENT:
      ApplySize();
      return false;
    case WM_DESTROY:
      drop_target_.reset();  // a window's registration goes before the window
      return false;
    case WM_SETCURSOR:
      // Over the page, the cursor its content asks for.
      if (LOWORD(lparam) != HTCLIENT) return false;
      SetCursor(cursor_);
      *result = TRUE;
      return true;
    case WM_MOUSELEAVE:
      // The pointer left the window: the page sees it go (no element is
      // hovered any more), as the engine's own windows tell theirs. A
      // button held down keeps the pointer the page's until it is let go.
      tracking_leave_ = false;
      if (GetCapture() != window && std::exchange(pointer_in_page_, false)) {
        engine_.SendPointer(pixel_file::kLeave, {});
        SendPointerLeave();
      }
      return true;
    case WM_MOUSEMOVE:
      TrackLeave(window);
      // Over a popup of the engine's (a <select>'s list) the pointer moves
      // in the engine's window, where the list follows it, and the page
      // sees no move; off the popup again, it leaves the engine's windows.
      if (const std::optional<POINT> popup = PopupPointAt({PointX(lparam), PointY(lparam)})) {
        engine_.SendPointer(pixel_file::kMove, *popup);
        return true;
      }
      engine_.SendPointer(pixel_file::kLeave, {});
      // The system tells the page the pointer came from that it left only
      // later, after a click here may have given this page the keyboard.
      if (!std::exchange(pointer_in_page_, true)) engine_.OnPointerEntered(*this);
      SendMouse("mouseMoved", lparam, MoveButton(wparam), EngineButtons(wparam), 0);
      return true;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK:
    case WM_MBUTTONDOWN:
    case WM_MBUTTONDBLCLK: {
      // A click gives the page the keyboard, as the engine's own windows do.
      if (GetFocus() != window) ::SetFocus(window);
      engine_.SetInputPage(weak_from_this());
      SetCapture(window);
      const bool twice =
          message == WM_LBUTTONDBLCLK || message == WM_RBUTTONDBLCLK || message == WM_MBUTTONDBLCLK;
      const int button_index = message <= WM_LBUTTONDBLCLK ? 0 : message <= WM_RBUTTONDBLCLK ? 1 : 2;
      const char* button = kButtonNames[button_index];
      // The system tells of double clicks only; a triple click selects a
      // paragraph in the engine.
      const int counted = click_counter_.OnPress(
          button_index, {PointX(lparam), PointY(lparam)}, static_cast<DWORD>(GetMessageTime()),
          {GetDoubleClickTime(), GetSystemMetrics(SM_CXDOUBLECLK), GetSystemMetrics(SM_CYDOUBLECLK)});
      click_count_ = twice ? std::max(counted, 2) : counted;
      if (message == WM_RBUTTONDOWN || message == WM_RBUTTONDBLCLK) {
        const int dpi = DpiForWindow(window);
        context_click_ = {PixelsToDip(PointX(lparam), dpi), PixelsToDip(PointY(lparam), dpi)};
      }
      // The left button on a popup of the engine's (a <select>'s list)
      // presses it there, in the engine's window.
      if (const std::optional<POINT> popup = message == WM_LBUTTONDOWN
                                                 ? PopupPointAt({PointX(lparam), PointY(lparam)})
                                                 : std::nullopt) {
        popup_pressed_ = true;
        engine_.SendPointer(pixel_file::kPress, *popup);
        return true;
      }
      SendMouse("mousePressed", lparam, button, EngineButtons(wparam), click_count_);
      return true;
    }
    case WM_LBUTTONUP:
    case WM_RBUTTONUP:
    case WM_MBUTTONUP: {
      if (!(wparam & (MK_LBUTTON | MK_RBUTTON | MK_MBUTTON))) ReleaseCapture();
      const char* button = message == WM_LBUTTONUP   ? "left"
                           : message == WM_RBUTTONUP ? "right"
                                                     : "middle";
      if (message == WM_LBUTTONUP && std::exchange(popup_pressed_, false)) {
        // Released on the popup (its choice), or off it, where the engine
        // closes it.
        const std::optional<POINT> popup = PopupPointAt({PointX(lparam), PointY(lparam)});
        engine_.SendPointer(pixel_file::kRelease, popup.value_or(POINT{0, 0}));
        return true;
      }
      SendMouse("mouseReleased", lparam, button, EngineButtons(wparam), click_count_);
      return true;
    }
    case WM_MOUSEWHEEL:
    case WM_MOUSEHWHEEL: {
      // Wheel messages carry screen coordinates; a notch scrolls 100 pixels,
      // as the engine does on Windows.
      POINT point{PointX(lparam), PointY(lparam)};
      ScreenToClient(window, &point);
      const double delta = GET_WHEEL_DELTA_WPARAM(wparam) * 100.0 / WHEEL_DELTA;
      const bool vertical = message == WM_MOUSEWHEEL;
      SendMouse("mouseWheel", MAKELPARAM(point.x, point.y), "none",
                EngineButtons(GET_KEYSTATE_WPARAM(wparam)), 0, vertical ? 0.0 : delta,
                vertical ? -delta : 0.0);
      return true;
    }
    case WM_KEYDOWN:
      engine_.SetInputPage(weak_from_this());
      return SendKey(window, message, wparam, lparam);
    case WM_KEYUP:
    case WM_CHAR:
      return SendKey(window, message, wparam, lparam);
    case WM_SYSKEYDOWN:
    case WM_SYSKEYUP:
    case WM_SYSCHAR:
      // The window goes on with system keys too (Alt+F4 closes it).
      SendKey(window, message, wparam, lparam);
      return false;
    case WM_GETDLGCODE:
      *result = DLGC_WANTALLKEYS;
      return true;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
      OnKeyboardFocus(message == WM_SETFOCUS);
      return false;
    default:
      return false;
  }
}

void EnginePage::OnKeyboardFocus(bool focused) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetBool("enabled", focused);
  Send("Emulation.setFocusEmulationEnabled", params);
  // The headful engine keeps one focused window of its own, as a desktop
  // does: the page that takes the keyboard is activated there, so the page
  // that let it go shows no caret or focus ring. The headless engine counts
  // every activated window as focused, but paints only the front page of
  // each of its windows and a focused page; a new tab's popup shares its
  // opener's window there, so the page that lets the focus go comes to the
  // front of its window.
  if (focused == engine_.paints_windows()) Activate();
}

}  // namespace engine
