// Holds a running browser's place for the run script's check: it owns the
// single-instance mutex and a main window with the browser's property, says
// "ready" once a second instance may hand over, prints "url " and each start
// URL it is handed, and ends when its standard input closes.

#include <windows.h>

#include <cstdio>
#include <string>
#include <thread>

#include "common/scoped_handle.h"
#include "common/string_util.h"
#include "startup/instance_names.h"

namespace {

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (!data || data->dwData != kStartUrlHandOverTag || !data->lpData) return 0;
    std::wstring url(static_cast<const wchar_t*>(data->lpData), data->cbData / sizeof(wchar_t));
    while (!url.empty() && url.back() == L'\0') url.pop_back();
    std::printf("url %s\n", WideToUtf8(url).c_str());
    std::fflush(stdout);
    return 1;
  }
  if (message == WM_CLOSE) {
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int main() {
  const ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  if (!mutex || GetLastError() == ERROR_ALREADY_EXISTS) return 1;
  const ScopedHandle ready(CreateEventW(nullptr, TRUE, FALSE, kWindowReadyEventName));

  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = &WindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TavrinFirstInstanceStandIn";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, window_class.lpszClassName, kMainWindowTitle, WS_OVERLAPPED, 0,
                                0, 200, 100, nullptr, nullptr, window_class.hInstance, nullptr);
  if (!window) return 1;
  SetPropW(window, kMainWindowProperty, window);
  if (ready) SetEvent(ready.Get());
  std::printf("ready\n");
  std::fflush(stdout);

  // The check closes this process's standard input to end it.
  std::thread([window] {
    char ignored[64];
    DWORD read = 0;
    while (ReadFile(GetStdHandle(STD_INPUT_HANDLE), ignored, sizeof(ignored), &read, nullptr) &&
           read > 0) {
    }
    PostMessageW(window, WM_CLOSE, 0, 0);
  }).detach();

  MSG message;
  while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
  RemovePropW(window, kMainWindowProperty);
  DestroyWindow(window);
  if (ready) ResetEvent(ready.Get());
  ReleaseMutex(mutex.Get());
  return 0;
}
