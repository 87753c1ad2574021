/*
 * Creates the hidden message-only window whose procedure turns the task queue's wake message and
 * its timer into TaskQueue::OnWake calls, and lets the quit message merely wake the loop. A class
 * registration that finds the class already there still counts as success.
 */
#include "src/message_window.h"

#include "src/task_queue.h"

namespace cef_internal {
namespace {

constexpr wchar_t kClassName[] = L"CefMessageWindow";

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  switch (message) {
    case TaskQueue::kWakeMessage:
      TaskQueue::Get().OnWake();
      return 0;
    case WM_TIMER:
      // Timers with other ids fall through to the default procedure.
      if (wparam != TaskQueue::kTimerId) break;
      TaskQueue::Get().OnWake();
      return 0;
    case MessageWindow::kQuitMessage:
      // Only wakes GetMessage; the loop reads the quit request itself.
      return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

bool RegisterWindowClass() {
  WNDCLASSEXW window_class = {};
  window_class.cbSize = sizeof(window_class);
  window_class.lpfnWndProc = WindowProc;
  window_class.hInstance = RuntimeModule();
  window_class.lpszClassName = kClassName;
  return RegisterClassExW(&window_class) != 0 || GetLastError() == ERROR_CLASS_ALREADY_EXISTS;
}

}  // namespace

HMODULE RuntimeModule() {
  HMODULE module = nullptr;
  // Passing this function's own address finds the module that holds this code rather than the
  // process's executable; the reference count is left unchanged, so the handle needs no freeing.
  GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&RuntimeModule), &module);
  return module;
}

MessageWindow::MessageWindow() {
  if (!RegisterWindowClass()) return;
  window_ = CreateWindowExW(0, kClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                            RuntimeModule(), nullptr);
}

MessageWindow::~MessageWindow() {
  if (window_) DestroyWindow(window_);
}

}  // namespace cef_internal
