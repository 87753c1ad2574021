#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_SUPPORT_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_SUPPORT_H_

#include <gtest/gtest.h>

#include <windows.h>

#include <chrono>
#include <functional>
#include <vector>

#include "popover/popover_geometry.h"
#include "popover/toolbar_popover.h"
#include "popover/toolbar_popover_test_peer.h"

// A plain top-level window that owns the popover in tests, placed at
// (|x|, |y|) on the screen with its client area filling it.
class OwnerWindow {
 public:
  OwnerWindow(int x, int y) {
    static const ATOM window_class = [] {
      WNDCLASSEXW info{};
      info.cbSize = sizeof(info);
      info.lpfnWndProc = DefWindowProcW;
      info.hInstance = GetModuleHandleW(nullptr);
      info.lpszClassName = L"Tavrin.Test.PopoverOwner";
      return RegisterClassExW(&info);
    }();
    window_ = CreateWindowExW(0, MAKEINTATOM(window_class), L"owner", WS_POPUP | WS_VISIBLE, x, y,
                              800, 600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  ~OwnerWindow() {
    if (IsWindow(window_)) DestroyWindow(window_);
  }
  OwnerWindow(const OwnerWindow&) = delete;
  OwnerWindow& operator=(const OwnerWindow&) = delete;
  HWND Get() const { return window_; }

 private:
  HWND window_;
};

// Runs every window message that is ready.
inline void PumpMessages() {
  MSG message;
  while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&message);
    DispatchMessageW(&message);
  }
}

// Runs window messages until |done| holds; false when it still does not
// after a generous safety limit, which only a fault reaches.
inline bool PumpUntil(const std::function<bool()>& done) {
  const auto limit = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (!done()) {
    if (std::chrono::steady_clock::now() > limit) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
    PumpMessages();
  }
  return true;
}

// A popover shown over an owner window, recording the codes it reports.
class ToolbarPopoverTest : public testing::Test {
 protected:
  HWND Popup() const { return ToolbarPopoverTestPeer::Window(popover_); }
  int Dpi() const { return static_cast<int>(GetDpiForWindow(owner_.Get())); }
  int s(int dip) const { return ScaleDip(dip, Dpi()); }

  ToolbarPopover::ResultCallback Recorder() {
    return [this](int code) { codes_.push_back(code); };
  }

  // Shows |content| at (100, 60) DIP, |width| x |height|, and lets the
  // opening animation end.
  void ShowAndSettle(PopoverContent content, int width = 360, int height = 420) {
    ASSERT_TRUE(
        popover_.Show(owner_.Get(), 100, 60, width, height, std::move(content), Recorder()));
    ASSERT_TRUE(PumpUntil([&] { return !ToolbarPopoverTestPeer::Animating(popover_); }));
  }

  // |x|, |y| relative to the popover's final place, as a screen point.
  POINT Screen(int x, int y) const {
    const RECT place = ToolbarPopoverTestPeer::FinalPlace(popover_);
    return {place.left + x, place.top + y};
  }

  static LPARAM PointParam(int x, int y) { return MAKELPARAM(x, y); }

  OwnerWindow owner_{120, 90};
  ToolbarPopover popover_;
  std::vector<int> codes_;
};

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_SUPPORT_H_
