#include "include/cef_app.h"
#include "include/cef_task.h"
#include "src/runtime_state.h"

// The quit request is a flag, not WM_QUIT: a WM_QUIT would end whichever
// modal loop happens to be running (a MessageBox, a menu) instead of this
// loop. The flag is read after every message, so a request made before the
// loop runs or inside a nested loop ends this loop once and is then spent.
void CefRunMessageLoop() {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  if (!CefCurrentlyOn(TID_UI)) return;
  MSG message;
  while (!runtime.quit_requested.exchange(false)) {
    const BOOL got = GetMessageW(&message, nullptr, 0, 0);
    if (got == 0 || got == -1) break;
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

void CefQuitMessageLoop() {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  std::lock_guard lock(runtime.mutex);
  if (!runtime.window) return;
  runtime.quit_requested = true;
  // Wakes a GetMessage that is waiting.
  PostMessageW(runtime.window->handle(), cef_internal::MessageWindow::kQuitMessage, 0, 0);
}
