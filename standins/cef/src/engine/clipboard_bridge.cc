/*
 * Keeps the system clipboard and the engine's text clipboard in step through a hidden message-only
 * window. It listens for WM_CLIPBOARDUPDATE, reads new text and hands it to the publish callback,
 * and it writes the engine's copies out. When either direction finds the clipboard held open
 * elsewhere, it retries on one-shot timers every 10 ms, at most 50 times. The sequence number last
 * handled keeps one change from being published twice, and the clipboard owner test keeps this
 * window's own writes from being published back.
 */
#include "src/engine/clipboard_bridge.h"

#include <utility>

#include "include/internal/cef_string.h"
#include "src/clipboard_text.h"
#include "src/message_window.h"

namespace engine {
namespace {

constexpr wchar_t kClassName[] = L"TavrinEngineClipboard";
// The timers that try again what found the clipboard open elsewhere: how
// often, and for how long at most (half a second).
constexpr UINT_PTR kReadTimer = 1;
constexpr UINT_PTR kPutTimer = 2;
constexpr UINT kRetryMs = 10;
constexpr int kMaxAttempts = 50;

bool RegisterWindowClass(WNDPROC procedure) {
  WNDCLASSEXW window_class{};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = procedure;
  window_class.hInstance = cef_internal::RuntimeModule();
  window_class.lpszClassName = kClassName;
  // A class that is already registered, as by another bridge, is reused.
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

HWND MakeWindow(WNDPROC procedure, void* owner) {
  if (!RegisterWindowClass(procedure)) return nullptr;
  return CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                         cef_internal::RuntimeModule(), owner);
}

}  // namespace

ClipboardBridge::FormatListener::FormatListener(HWND window)
    : window_(window), added_(window && AddClipboardFormatListener(window)) {}

ClipboardBridge::FormatListener::~FormatListener() {
  if (added_) RemoveClipboardFormatListener(window_);
}

// window_ is declared before listener_, so the window exists when the listener registers it; on
// destruction the listener is removed first.
ClipboardBridge::ClipboardBridge(Publish publish)
    : publish_(std::move(publish)),
      window_(MakeWindow(&WindowProc, this)),
      listener_(window_.get()) {
  // What the clipboard holds now is the engine's to paste too.
  OnClipboardChanged();
}

ClipboardBridge::~ClipboardBridge() = default;

LRESULT CALLBACK ClipboardBridge::WindowProc(HWND window, UINT message, WPARAM wparam,
                                             LPARAM lparam) {
  if (message == WM_NCCREATE) {
    // Stores the bridge passed as the creation parameter. Messages before WM_NCCREATE find no
    // bridge and go to DefWindowProcW.
    SetWindowLongPtrW(window, GWLP_USERDATA,
                      reinterpret_cast<LONG_PTR>(
                          reinterpret_cast<const CREATESTRUCTW*>(lparam)->lpCreateParams));
  }
  auto* bridge = reinterpret_cast<ClipboardBridge*>(GetWindowLongPtrW(window, GWLP_USERDATA));
  if (bridge && message == WM_CLIPBOARDUPDATE) {
    // A real change gets a fresh round of read attempts.
    bridge->read_attempts_ = 0;
    bridge->OnClipboardChanged();
    return 0;
  }
  if (bridge && message == WM_TIMER) {
    // SetTimer repeats, so each timer is killed on firing, and RetrySoon sets it again only when
    // needed.
    KillTimer(window, wparam);
    if (wparam == kReadTimer) bridge->OnClipboardChanged();
    if (wparam == kPutTimer) bridge->PutEngineCopy();
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

void ClipboardBridge::OnClipboardChanged() {
  const DWORD sequence = GetClipboardSequenceNumber();
  if (sequence == handled_) return;
  // What this put there is the engine's already.
  if (window_ && GetClipboardOwner() == window_.get()) {
    handled_ = sequence;
    return;
  }
  std::optional<std::wstring> text;
  if (IsClipboardFormatAvailable(CF_UNICODETEXT)) {
    text = TextOnClipboard();
    // handled_ stays unchanged, so the retry reads this sequence again.
    if (!text) return RetrySoon(kReadTimer, &read_attempts_);
  }
  handled_ = sequence;
  if (!text) return publish_(std::nullopt);
  publish_(CefString(*text).ToString());
}

void ClipboardBridge::OnEngineCopy(const std::optional<std::string>& text) {
  // A new copy replaces one still waiting and restarts the attempt count.
  copy_waiting_ = true;
  engine_copy_.reset();
  if (text) engine_copy_ = CefString(*text).ToWString();
  put_attempts_ = 0;
  PutEngineCopy();
}

void ClipboardBridge::PutEngineCopy() {
  if (!copy_waiting_) return;
  const bool put = engine_copy_ ? PutTextOnClipboard(window_.get(), *engine_copy_)
                                : EmptyTheClipboard(window_.get());
  if (!put) return RetrySoon(kPutTimer, &put_attempts_);
  copy_waiting_ = false;
  engine_copy_.reset();
}

void ClipboardBridge::RetrySoon(UINT_PTR which, int* attempts) {
  // The 51st failure stops the retries. A clipboard change or a new engine copy resets the count
  // and starts them again.
  if (!window_ || ++*attempts > kMaxAttempts) return;
  SetTimer(window_.get(), which, kRetryMs, nullptr);
}

}  // namespace engine
