// Clicks with the real mouse: they reach every window of the session, so
// this test runs alone (RUN_SERIAL).

#include <gtest/gtest.h>

#include <chrono>

#include "popover/downloads_content.h"
#include "popover/toolbar_popover_messages.h"
#include "popover/toolbar_popover_test_support.h"

namespace {

using Clock = std::chrono::steady_clock;

// Presses and releases the left button at the screen point |point|.
void ClickAt(POINT point) {
  ASSERT_TRUE(SetCursorPos(point.x, point.y));
  INPUT inputs[2] = {};
  inputs[0].type = INPUT_MOUSE;
  inputs[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
  inputs[1].type = INPUT_MOUSE;
  inputs[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
  ASSERT_EQ(SendInput(2, inputs, sizeof(INPUT)), 2u);
}

// Waits, running only the calls of the mouse hook (peeking runs them), until
// the hook has posted the popover's dismissal notice.
bool WaitForPostedDismissal(HWND popup) {
  const Clock::time_point limit = Clock::now() + std::chrono::seconds(20);
  MSG message;
  while (!PeekMessageW(&message, popup, kMessageDismissSoon, kMessageDismissSoon, PM_NOREMOVE)) {
    if (Clock::now() > limit) return false;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 50, QS_ALLINPUT);
  }
  return true;
}

class ToolbarPopoverClickTest : public ToolbarPopoverTest {
 protected:
  // On the owner, well away from the popover.
  POINT Outside() const {
    POINT point{700, 520};
    ClientToScreen(owner_.Get(), &point);
    return point;
  }
};

TEST_F(ToolbarPopoverClickTest, AClickElsewhereDismissesAboutEightyMillisecondsLater) {
  ShowAndSettle(BuildDownloadsContent({}, true, false), 320, 100);
  const Clock::time_point clicked = Clock::now();
  ClickAt(Outside());
  ASSERT_TRUE(PumpUntil([&] { return !codes_.empty(); }));
  const auto waited = std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now() - clicked);
  EXPECT_EQ(codes_, std::vector<int>{0});
  // Timers never fire early; a little slack for the tick's rounding.
  EXPECT_GE(waited.count(), 70);
}

TEST_F(ToolbarPopoverClickTest, ActivationInTheMeantimeCancelsTheDismissal) {
  ShowAndSettle(BuildDownloadsContent({}, true, false), 320, 100);
  ClickAt(Outside());
  ASSERT_TRUE(WaitForPostedDismissal(Popup()));
  MSG message;
  while (PeekMessageW(&message, Popup(), kMessageDismissSoon, kMessageDismissSoon, PM_REMOVE)) {
    DispatchMessageW(&message);
  }
  SendMessageW(Popup(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(KillTimer(Popup(), kDismissTimer));
  PumpMessages();
  EXPECT_TRUE(codes_.empty());
  EXPECT_TRUE(popover_.IsVisible());
}

}  // namespace
