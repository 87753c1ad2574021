#include "src/runtime_tasks.h"

#include <windows.h>

#include <deque>
#include <utility>

namespace {

constexpr UINT kRunTaskMessage = WM_APP + 1;

std::deque<std::function<void()>>& Queue() {
  static std::deque<std::function<void()>> queue;
  return queue;
}

LRESULT CALLBACK TaskWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message != kRunTaskMessage) return DefWindowProcW(window, message, wparam, lparam);
  if (Queue().empty()) return 0;
  std::function<void()> task = std::move(Queue().front());
  Queue().pop_front();
  task();
  return 0;
}

// A message-only window on the UI thread: every message loop runs its tasks.
HWND TaskWindow() {
  static HWND window = [] {
    WNDCLASSEXW window_class{sizeof(window_class)};
    window_class.lpfnWndProc = TaskWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"Tavrin.Runtime.Tasks";
    RegisterClassExW(&window_class);
    return CreateWindowExW(0, window_class.lpszClassName, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr,
                           window_class.hInstance, nullptr);
  }();
  return window;
}

}  // namespace

void PostRuntimeTask(std::function<void()> task) {
  Queue().push_back(std::move(task));
  PostMessageW(TaskWindow(), kRunTaskMessage, 0, 0);
}
