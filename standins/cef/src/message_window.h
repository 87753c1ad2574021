#ifndef CEF_SRC_MESSAGE_WINDOW_H_
#define CEF_SRC_MESSAGE_WINDOW_H_

#include <windows.h>

namespace cef_internal {

// The UI thread's hidden message-only window, which delivers tasks and
// wakes the message loop for a quit. Owned by the UI thread.
class MessageWindow {
 public:
  static constexpr UINT kQuitMessage = WM_APP + 2;

  MessageWindow();
  ~MessageWindow();
  MessageWindow(const MessageWindow&) = delete;
  MessageWindow& operator=(const MessageWindow&) = delete;

  HWND handle() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The module that holds this runtime.
HMODULE RuntimeModule();

}  // namespace cef_internal

#endif  // CEF_SRC_MESSAGE_WINDOW_H_
