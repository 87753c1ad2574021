/*
 * Drives the popover by sending messages straight to its window and calling the mouse hook through
 * the test peer. Each test checks one visible effect: the window's class and ownership, its
 * placement at the owner's DPI, hit testing, the codes reported for clicks and keys, wheel
 * scrolling, hover redraws and the delayed dismissal. Dismissal timing is checked by pumping
 * messages until a code arrives. Cases that post kMessageDismissSoon handle only that message, so
 * the dismissal timer can be inspected before it fires.
 */
#include "popover/toolbar_popover.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "popover/downloads_content.h"
#include "popover/site_info_content.h"
#include "popover/toolbar_popover_messages.h"
#include "popover/toolbar_popover_test_support.h"

namespace {

// List-mode content: its actionMode is false, so there is no action button and the wheel scrolls
// it.
PopoverContent SiteInfo() {
  SiteInfoFacts facts;
  facts.url = "https://example.com/";
  return BuildSiteInfoContent(facts, true, false);
}

// Action-mode content: its action button reports 1 and the wheel leaves it alone.
PopoverContent Downloads() { return BuildDownloadsContent({}, true, false); }

// Whether timer |id| ran on |window|; it does not any more.
bool TimerWasRunning(HWND window, UINT_PTR id) { return KillTimer(window, id) != FALSE; }

// PM_NOREMOVE leaves the notice queued for HandlePostedDismissal or the pump.
bool DismissalPosted(HWND window) {
  MSG message;
  return PeekMessageW(&message, window, kMessageDismissSoon, kMessageDismissSoon, PM_NOREMOVE);
}

// Handles the posted dismissal and nothing else, so no timer can run yet.
void HandlePostedDismissal(HWND window) {
  MSG message;
  while (PeekMessageW(&message, window, kMessageDismissSoon, kMessageDismissSoon, PM_REMOVE)) {
    DispatchMessageW(&message);
  }
}

// Before any Show there is no window at all; the first Show creates it.
TEST_F(ToolbarPopoverTest, ALayeredTopmostToolWindowOwnedByTheGivenWindow) {
  EXPECT_FALSE(popover_.IsVisible());
  EXPECT_FALSE(Popup());
  ShowAndSettle(Downloads());
  HWND popup = Popup();
  ASSERT_TRUE(popup);
  EXPECT_TRUE(popover_.IsVisible());

  wchar_t class_name[64] = {};
  GetClassNameW(popup, class_name, 64);
  EXPECT_STREQ(class_name, L"Halvo.Tavrin.ToolbarPopover.Layered");
  // A zero style and no background brush match the zeroed WNDCLASSEXW that RegisterWindowClass
  // fills.
  EXPECT_EQ(GetClassLongPtrW(popup, GCL_STYLE), 0u);
  EXPECT_EQ(GetClassLongPtrW(popup, GCLP_HBRBACKGROUND), 0u);
  EXPECT_EQ(reinterpret_cast<HCURSOR>(GetClassLongPtrW(popup, GCLP_HCURSOR)),
            LoadCursorW(nullptr, IDC_ARROW));
  EXPECT_EQ(GetWindowLongPtrW(popup, GWL_EXSTYLE) & 0x08080088, 0x08080088);
  EXPECT_NE(GetWindowLongPtrW(popup, GWL_STYLE) & WS_POPUP, 0);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), owner_.Get());
  wchar_t title[64] = {};
  GetWindowTextW(popup, title, 64);
  EXPECT_STREQ(title, L"Downloads");
  // Show installed the low-level hook and pointed hooked_ at this popover.
  EXPECT_TRUE(ToolbarPopoverTestPeer::HookInstalled(popover_));
  EXPECT_TRUE(ToolbarPopoverTestPeer::ServesTheHook(popover_));

  // Shown for another owner, the same window changes hands.
  OwnerWindow other(300, 200);
  // While shown, Show for another owner keeps the same handle, moves ownership through
  // GWLP_HWNDPARENT and sets the new title.
  ASSERT_TRUE(popover_.Show(other.Get(), 0, 0, 200, 100, SiteInfo(), Recorder()));
  EXPECT_EQ(Popup(), popup);
  EXPECT_EQ(GetWindow(popup, GW_OWNER), other.Get());
  GetWindowTextW(popup, title, 64);
  EXPECT_STREQ(title, L"Site information");

  // Hide unhooks and clears hooked_. The second Hide leaves window_ alone and only hides an
  // already hidden window.
  popover_.Hide();
  EXPECT_FALSE(popover_.IsVisible());
  EXPECT_FALSE(ToolbarPopoverTestPeer::HookInstalled(popover_));
  EXPECT_FALSE(ToolbarPopoverTestPeer::ServesTheHook(popover_));
  popover_.Hide();  // harmless
}

TEST_F(ToolbarPopoverTest, OpensAboveItsPlaceAndSettlesThereAtTheOwnersDpi) {
  // Show presents only the first frame, so the window starts raised by 7 scaled DIP above its
  // final place.
  ASSERT_TRUE(popover_.Show(owner_.Get(), 100, 60, 360, 420, SiteInfo(), Recorder()));
  POINT origin{0, 0};
  ClientToScreen(owner_.Get(), &origin);
  const RECT place{origin.x + s(100), origin.y + s(60), origin.x + s(100) + s(360),
                   origin.y + s(60) + s(420)};
  RECT rect{};
  GetWindowRect(Popup(), &rect);
  EXPECT_EQ(rect.left, place.left);
  EXPECT_EQ(rect.top, place.top - s(7));
  EXPECT_EQ(rect.right - rect.left, s(360));
  EXPECT_EQ(rect.bottom - rect.top, s(420));

  // After the last frame, StepOpenAnimation has killed the animation timer, so KillTimer finds
  // nothing to stop.
  ASSERT_TRUE(PumpUntil([&] { return !ToolbarPopoverTestPeer::Animating(popover_); }));
  GetWindowRect(Popup(), &rect);
  EXPECT_EQ(rect.left, place.left);
  EXPECT_EQ(rect.top, place.top);
  EXPECT_EQ(rect.right, place.right);
  EXPECT_EQ(rect.bottom, place.bottom);
  EXPECT_FALSE(TimerWasRunning(Popup(), kAnimationTimer));
}

TEST_F(ToolbarPopoverTest, ShowingAgainReplacesContentAndCallbackAndOpensAgain) {
  std::vector<int> first;
  ASSERT_TRUE(popover_.Show(owner_.Get(), 100, 60, 360, 120, Downloads(),
                            [&](int code) { first.push_back(code); }));
  ASSERT_TRUE(PumpUntil([&] { return !ToolbarPopoverTestPeer::Animating(popover_); }));
  // The second Show restarts the opening from the raised place even though the first had settled.
  ASSERT_TRUE(popover_.Show(owner_.Get(), 100, 60, 360, 420, SiteInfo(), Recorder()));
  EXPECT_TRUE(ToolbarPopoverTestPeer::Animating(popover_));
  RECT rect{};
  GetWindowRect(Popup(), &rect);
  EXPECT_EQ(rect.top, ToolbarPopoverTestPeer::FinalPlace(popover_).top - s(7));
  EXPECT_FALSE(ToolbarPopoverTestPeer::Content(popover_).actionMode);

  // Esc reaches only the second callback: Show replaced the first.
  SendMessageW(Popup(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_TRUE(first.empty());
  EXPECT_EQ(codes_, std::vector<int>{0});
}

// Hit testing covers the card's left edge inclusively and its right and bottom edges exclusively.
// The shadow below and the rounded-off corner let clicks through.
TEST_F(ToolbarPopoverTest, OnlyTheRoundedCardTakesTheMouse) {
  ShowAndSettle(Downloads(), 320, 100);
  const PixelRect card = CardRect(s(320), s(100), Dpi());
  const int middle_y = (card.top + card.bottom) / 2;
  struct Case {
    int x;
    int y;
    LRESULT hit;
  };
  const Case cases[] = {
      {card.left + card.Width() / 2, middle_y, HTCLIENT},
      {card.left, middle_y, HTCLIENT},
      {card.left - 1, middle_y, HTTRANSPARENT},
      {card.right - 1, middle_y, HTCLIENT},
      {card.right, middle_y, HTTRANSPARENT},
      {card.left + card.Width() / 2, card.bottom - 1, HTCLIENT},
      {card.left + card.Width() / 2, card.bottom, HTTRANSPARENT},  // the shadow
      {card.left + 1, card.top + 1, HTTRANSPARENT},                // the cut-out corner
      {0, 0, HTTRANSPARENT},
  };
  for (const Case& c : cases) {
    // WM_NCHITTEST carries screen coordinates, so each client point is converted first.
    const POINT point = Screen(c.x, c.y);
    EXPECT_EQ(SendMessageW(Popup(), WM_NCHITTEST, 0, PointParam(point.x, point.y)), c.hit)
        << c.x << "," << c.y;
  }
  EXPECT_EQ(SendMessageW(Popup(), WM_MOUSEACTIVATE, 0, 0), MA_NOACTIVATE);
  EXPECT_EQ(SendMessageW(Popup(), WM_ERASEBKGND, 0, 0), 1);
}

TEST_F(ToolbarPopoverTest, ClicksAndKeysReportTheirCodes) {
  struct Case {
    const char* name;
    bool action_mode;
    UINT message;
    WPARAM wparam;
    int x_from_right;  // DIP from the right edge, at the buttons' middle
    std::vector<int> codes;
  };
  // Points sit 30 DIP from the top. Measured from the right edge, 33 DIP hits the close button,
  // 100 the action button and 52 the gap between them.
  const Case cases[] = {
      {"close button", true, WM_LBUTTONUP, 0, 33, {0}},
      {"close button, list mode", false, WM_LBUTTONUP, 0, 33, {0}},
      {"action button", true, WM_LBUTTONUP, 0, 100, {1}},
      {"action area in list mode", false, WM_LBUTTONUP, 0, 100, {}},
      {"between the buttons", true, WM_LBUTTONUP, 0, 52, {}},
      {"card", true, WM_LBUTTONUP, 0, 300, {}},
      {"right button on close", true, WM_RBUTTONUP, 0, 33, {}},
      {"Esc", false, WM_KEYDOWN, VK_ESCAPE, 0, {0}},
      {"another key", true, WM_KEYDOWN, VK_RETURN, 0, {}},
  };
  for (const Case& c : cases) {
    // Each case shows afresh with its own content, and codes_ is cleared only after showing
    // settles.
    ShowAndSettle(c.action_mode ? Downloads() : SiteInfo(), 360, 200);
    codes_.clear();
    const LPARAM point =
        c.message == WM_KEYDOWN ? 0 : PointParam(s(360) - s(c.x_from_right), s(30));
    SendMessageW(Popup(), c.message, c.wparam, point);
    EXPECT_EQ(codes_, c.codes) << c.name;
  }
}

TEST_F(ToolbarPopoverTest, ACallbackThatHidesThePopoverRunsToItsEnd) {
  // Set by the destructor of the callback's captured state; read through a
  // global, since the callback's own captures would be gone with it.
  static bool captured_state_destroyed = false;
  // This starts true, so the expectation fails if the callback never ran at all.
  static bool destroyed_while_running = true;
  struct Sentinel {
    ~Sentinel() { captured_state_destroyed = true; }
  };
  captured_state_destroyed = false;
  auto sentinel = std::make_shared<Sentinel>();
  ShowAndSettle(Downloads());
  ASSERT_TRUE(popover_.Show(owner_.Get(), 100, 60, 360, 120, Downloads(), [this, sentinel](int) {
    popover_.Hide();  // as the owner does
    destroyed_while_running = captured_state_destroyed;
  }));
  // After this reset, the Sentinel lives only in the callback's captures. Hide inside the call
  // clears on_result_, and only Report's copy keeps the captures alive until the call returns.
  sentinel.reset();
  SendMessageW(Popup(), WM_KEYDOWN, VK_ESCAPE, 0);
  EXPECT_FALSE(destroyed_while_running);
  EXPECT_TRUE(captured_state_destroyed);  // once the call was over
  EXPECT_FALSE(popover_.IsVisible());
}

TEST_F(ToolbarPopoverTest, TheWheelScrollsTheListWithinItsLength) {
  ShowAndSettle(SiteInfo(), 360, 420);
  const int max_scroll = ToolbarPopoverTestPeer::DrawState(popover_).maxScroll;
  ASSERT_EQ(max_scroll, MeasureList(s(420), Dpi(), 13).maxScroll);
  struct Case {
    short delta;
    int scroll;
  };
  // Each notch of 120 moves the offset by s(42), down for negative deltas. Large deltas clamp:
  // -1200 would be ten notches but stops at max_scroll, and 2400 returns to 0.
  const Case cases[] = {
      {-120, s(42)},
      {-120, std::min(2 * s(42), max_scroll)},
      {-1200, max_scroll},
      {-120, max_scroll},
      {120, max_scroll - s(42)},
      {2400, 0},
      {120, 0},
  };
  for (const Case& c : cases) {
    SendMessageW(Popup(), WM_MOUSEWHEEL, MAKEWPARAM(0, c.delta), 0);
    EXPECT_EQ(ToolbarPopoverTestPeer::DrawState(popover_).scrollOffset, c.scroll) << c.delta;
  }

  // Action-mode content ignores the wheel, and at 900 DIP high the list fits, so maxScroll is not
  // positive.
  ShowAndSettle(Downloads(), 360, 120);
  SendMessageW(Popup(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(ToolbarPopoverTestPeer::DrawState(popover_).scrollOffset, 0);
  ShowAndSettle(SiteInfo(), 360, 900);  // everything fits
  SendMessageW(Popup(), WM_MOUSEWHEEL, MAKEWPARAM(0, -120), 0);
  EXPECT_EQ(ToolbarPopoverTestPeer::DrawState(popover_).scrollOffset, 0);
}

TEST_F(ToolbarPopoverTest, HoverRedrawsTheButtonUnderTheMouse) {
  ShowAndSettle(Downloads(), 360, 120);
  const PixelRect close = CloseButtonRect(s(360), Dpi());
  // The probe indexes a row-major bitmap s(360) pixels wide: row close.top + s(15), column
  // close.left + s(5), inside the close button.
  const int probe = (close.top + s(15)) * s(360) + close.left + s(5);
  const uint32_t plain = ToolbarPopoverTestPeer::Pixels(popover_)[probe];

  SendMessageW(Popup(), WM_MOUSEMOVE, 0, PointParam(close.left + 2, close.top + 2));
  EXPECT_TRUE(ToolbarPopoverTestPeer::DrawState(popover_).closeHovered);
  EXPECT_FALSE(ToolbarPopoverTestPeer::DrawState(popover_).actionHovered);
  EXPECT_NE(ToolbarPopoverTestPeer::Pixels(popover_)[probe], plain);

  const PixelRect action = ActionButtonRect(s(360), Dpi());
  SendMessageW(Popup(), WM_MOUSEMOVE, 0, PointParam(action.left + 2, action.top + 2));
  EXPECT_FALSE(ToolbarPopoverTestPeer::DrawState(popover_).closeHovered);
  EXPECT_TRUE(ToolbarPopoverTestPeer::DrawState(popover_).actionHovered);
  // Moving onto the action button clears the close hover, and the probe pixel returns to its plain
  // colour.
  EXPECT_EQ(ToolbarPopoverTestPeer::Pixels(popover_)[probe], plain);

  SendMessageW(Popup(), WM_MOUSELEAVE, 0, 0);
  EXPECT_FALSE(ToolbarPopoverTestPeer::DrawState(popover_).actionHovered);

  // In list mode the action button's area is only card.
  ShowAndSettle(SiteInfo(), 360, 420);
  // In list mode UpdateHover tests the action rectangle only when actionMode is set, so nothing
  // lights up.
  SendMessageW(Popup(), WM_MOUSEMOVE, 0, PointParam(action.left + 2, action.top + 2));
  EXPECT_FALSE(ToolbarPopoverTestPeer::DrawState(popover_).actionHovered);
}

TEST_F(ToolbarPopoverTest, AClickOutsideTheCardDismissesAfterADelayUnlessActivated) {
  ShowAndSettle(Downloads(), 320, 100);
  const PixelRect card = CardRect(s(320), s(100), Dpi());
  // Clicks on the card, moves, and releases are not dismissals; none is
  // consumed.
  EXPECT_EQ(ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONDOWN, Screen(s(100), s(50))), 0);
  EXPECT_EQ(ToolbarPopoverTestPeer::CallMouseHook(WM_MOUSEMOVE, Screen(-50, -50)), 0);
  EXPECT_EQ(ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONUP, Screen(-50, -50)), 0);
  EXPECT_FALSE(DismissalPosted(Popup()));

  // Each button press outside posts a notice. Dispatching it starts the timer, and TimerWasRunning
  // kills that timer so the next press starts clean.
  for (UINT button : {WM_LBUTTONDOWN, WM_RBUTTONDOWN, WM_MBUTTONDOWN}) {
    // The shadow under the card counts as outside.
    EXPECT_EQ(ToolbarPopoverTestPeer::CallMouseHook(button, Screen(s(100), card.bottom + 1)), 0);
    EXPECT_TRUE(DismissalPosted(Popup())) << button;
    HandlePostedDismissal(Popup());
    EXPECT_TRUE(TimerWasRunning(Popup(), kDismissTimer)) << button;
  }

  // Activating the popover cancels the pending dismissal.
  ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONDOWN, Screen(-50, -50));
  HandlePostedDismissal(Popup());
  // Activation kills the pending timer before it can report.
  SendMessageW(Popup(), WM_ACTIVATE, WA_ACTIVE, 0);
  EXPECT_FALSE(TimerWasRunning(Popup(), kDismissTimer));
  EXPECT_TRUE(codes_.empty());

  // Otherwise the timer dismisses it.
  ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONDOWN, Screen(-50, -50));
  // Left alone, the 80 ms timer fires and reports 0.
  ASSERT_TRUE(PumpUntil([&] { return !codes_.empty(); }));
  EXPECT_EQ(codes_, std::vector<int>{0});
  EXPECT_FALSE(TimerWasRunning(Popup(), kDismissTimer));

  // Hidden, the popover no longer listens.
  popover_.Hide();
  ToolbarPopoverTestPeer::CallMouseHook(WM_LBUTTONDOWN, Screen(-50, -50));
  EXPECT_FALSE(DismissalPosted(Popup()));
}

TEST_F(ToolbarPopoverTest, LosingTheActivationDismissesOnlyOnceShowingIsOver) {
  ASSERT_TRUE(popover_.Show(owner_.Get(), 100, 60, 360, 120, Downloads(), Recorder()));
  // Showing itself moves the activation about before its notice arrives.
  SendMessageW(Popup(), WM_ACTIVATE, WA_INACTIVE, 0);
  EXPECT_FALSE(TimerWasRunning(Popup(), kDismissTimer));
  // Pumping delivers kMessageShown, and from then on the next lost activation starts the
  // dismissal.
  PumpMessages();
  SendMessageW(Popup(), WM_ACTIVATE, WA_INACTIVE, 0);
  ASSERT_TRUE(PumpUntil([&] { return !codes_.empty(); }));
  EXPECT_EQ(codes_, std::vector<int>{0});
}

TEST_F(ToolbarPopoverTest, ShowRefusesWhatItCannotShowAndDropsTheCallback) {
  auto held = std::make_shared<int>(0);
  const auto holding = [held](int) {};
  struct Case {
    HWND owner;
    int width;
    int height;
  };
  // Each case fails the first check in Show, before any window, bitmap or callback is touched.
  const Case cases[] = {{nullptr, 100, 100}, {owner_.Get(), 0, 100}, {owner_.Get(), 100, -1}};
  for (const Case& c : cases) {
    EXPECT_FALSE(popover_.Show(c.owner, 0, 0, c.width, c.height, Downloads(), holding));
    EXPECT_FALSE(popover_.IsVisible());
  }
  EXPECT_EQ(held.use_count(), 2);  // |holding| and |held|: no copy was kept
}

TEST_F(ToolbarPopoverTest, AnOwnerDestroyedFirstTakesTheWindowAlong) {
  {
    OwnerWindow short_lived(200, 150);
    ASSERT_TRUE(popover_.Show(short_lived.Get(), 10, 10, 300, 120, Downloads(), Recorder()));
    ASSERT_TRUE(Popup());
  }
  // Destroying the owner destroyed the popover's window too. WM_NCDESTROY made window_ forget it,
  // so the next Show creates a new window.
  EXPECT_FALSE(Popup());
  EXPECT_FALSE(popover_.IsVisible());
  // A later show makes a new window for the new owner.
  ShowAndSettle(Downloads(), 300, 120);
  ASSERT_TRUE(Popup());
  EXPECT_EQ(GetWindow(Popup(), GW_OWNER), owner_.Get());
  EXPECT_TRUE(popover_.IsVisible());
}

}  // namespace
