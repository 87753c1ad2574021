/*
 * Helpers shared by the window tests. RunPendingWork drains runtime tasks and Win32 messages until
 * one pass finds neither. RunLoopUntilQuit runs the runtime's loop with a ten-second stop.
 * TestWindowDelegate answers each window query from a public field and appends callback names to a
 * log that the caller owns. Px turns DIP into the window's pixels, so at 144 DPI Px(hwnd, 640) is
 * 640 * 144 / 96 = 960. The fields are read each time their callback is called, so they must be
 * set before the window is created to affect how it starts.
 */
#ifndef CEF_TESTS_VIEWS_TEST_SUPPORT_H_
#define CEF_TESTS_VIEWS_TEST_SUPPORT_H_

#include <windows.h>

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"
#include "include/views/cef_browser_view.h"
#include "include/views/cef_window.h"
#include "include/wrapper/cef_closure_task.h"

namespace views_test {

// Runs every window message and runtime task that is ready, until none is.
inline void RunPendingWork() {
  // The pass repeats because a dispatched message may post a task and a task may post messages;
  // the loop ends only after a pass in which nothing ran.
  for (;;) {
    // The pass counts as work when the runtime ran at least one task.
    bool ran = cef_test::RunPendingTasks() > 0;
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ran = true;
      TranslateMessage(&message);
      DispatchMessageW(&message);
    }
    if (!ran) return;
  }
}

// Runs the message loop until CefQuitMessageLoop; false when it had to be
// ended by the safety stop instead (a sequence that never ends).
inline bool RunLoopUntilQuit() {
  // Shared ownership keeps the flag alive if the delayed task runs after this function has already
  // returned through an ordinary quit.
  auto stopped = std::make_shared<bool>(false);
  // The stop fires after 10000 ms on the UI thread; it marks the flag first so the caller can tell
  // its quit apart from any other.
  CefPostDelayedTask(TID_UI,
                     base::BindOnce(
                         [](std::shared_ptr<bool> flag) {
                           *flag = true;
                           CefQuitMessageLoop();
                         },
                         stopped),
                     10000);
  CefRunMessageLoop();
  // True only when some other quit ended the loop before the stop task ran.
  return !*stopped;
}

// A window delegate with settable answers that logs its callbacks.
class TestWindowDelegate : public CefWindowDelegate {
 public:
  // With a null log, Log does nothing; a non-null log must outlive the delegate.
  explicit TestWindowDelegate(std::vector<std::string>* log = nullptr) : log_(log) {}

  // Sizes are in DIP; the tests compare them with client pixels through Px.
  CefSize preferred_size{640, 480};
  CefRect initial_bounds;
  cef_show_state_t initial_show_state = CEF_SHOW_STATE_NORMAL;
  CefSize minimum_size;
  bool frameless = false;
  bool can_resize = true;
  bool can_maximize = true;
  bool can_minimize = true;
  // When left empty, CanClose allows the close.
  std::function<bool(CefRefPtr<CefWindow>)> can_close;
  std::function<void(CefRefPtr<CefWindow>)> on_created;
  std::function<void(CefRefPtr<CefWindow>)> on_destroyed;
  // Every OnWindowBoundsChanged is appended in order, so the back is the latest bounds.
  std::vector<CefRect> bounds_changes;

  CefSize GetPreferredSize(CefRefPtr<CefView>) override { return preferred_size; }
  CefSize GetMinimumSize(CefRefPtr<CefView>) override { return minimum_size; }
  CefRect GetInitialBounds(CefRefPtr<CefWindow>) override { return initial_bounds; }
  cef_show_state_t GetInitialShowState(CefRefPtr<CefWindow>) override { return initial_show_state; }
  bool IsFrameless(CefRefPtr<CefWindow>) override { return frameless; }
  bool CanResize(CefRefPtr<CefWindow>) override { return can_resize; }
  bool CanMaximize(CefRefPtr<CefWindow>) override { return can_maximize; }
  bool CanMinimize(CefRefPtr<CefWindow>) override { return can_minimize; }
  void OnWindowCreated(CefRefPtr<CefWindow> window) override {
    Log("OnWindowCreated");
    if (on_created) on_created(window);
  }
  void OnWindowClosing(CefRefPtr<CefWindow>) override { Log("OnWindowClosing"); }
  void OnWindowDestroyed(CefRefPtr<CefWindow> window) override {
    Log("OnWindowDestroyed");
    // Records whether the native handle was still a live window when this callback ran; the close
    // test expects true.
    destroyed_handle_valid = IsWindow(window->GetWindowHandle()) != FALSE;
    if (on_destroyed) on_destroyed(window);
  }
  void OnWindowBoundsChanged(CefRefPtr<CefWindow>, const CefRect& bounds) override {
    bounds_changes.push_back(bounds);
  }
  bool CanClose(CefRefPtr<CefWindow> window) override {
    // Without a can_close function the answer is true and the log gets "CanClose true".
    const bool answer = can_close ? can_close(window) : true;
    Log(std::string("CanClose ") + (answer ? "true" : "false"));
    return answer;
  }

  bool destroyed_handle_valid = false;

 private:
  void Log(const std::string& entry) {
    if (log_) log_->push_back(entry);
  }

  std::vector<std::string>* log_;
  IMPLEMENT_REFCOUNTING(TestWindowDelegate);
};

// |dip| in the pixels of |window|'s DPI: the tests hold at any DPI.
inline int Px(HWND window, int dip) { return MulDiv(dip, GetDpiForWindow(window), 96); }

// The buffer starts zeroed, so a failed query yields an empty name; longer names are cut at 127
// characters.
inline std::wstring ClassNameOf(HWND window) {
  wchar_t name[128] = {};
  GetClassNameW(window, name, 128);
  return name;
}

// A client rect always starts at 0,0, so right and bottom are the client width and height in
// pixels.
inline RECT ClientRectOf(HWND window) {
  RECT rect{};
  GetClientRect(window, &rect);
  return rect;
}

// Screen pixels of the whole window, frame included.
inline RECT WindowRectOf(HWND window) {
  RECT rect{};
  GetWindowRect(window, &rect);
  return rect;
}

}  // namespace views_test

#endif  // CEF_TESTS_VIEWS_TEST_SUPPORT_H_
