/*
 * Tests for the runtime's top-level window. Each test creates a window through WindowTest::Create,
 * using a TestWindowDelegate that logs into log_. It then drives the window with CefWindow calls
 * and raw Win32 messages, and checks the native window's style, pixel rects, hit tests and icons
 * against the DIP values it set. Tests that loop over cases replace delegate_, then close the
 * window and drain work before the next case. TearDown closes any window still open and drains
 * pending work, so destruction tasks run before the runtime fixture ends.
 */
#include "include/views/cef_window.h"

#include <gtest/gtest.h>

#include "tests/runtime_fixture.h"

#include "tests/png_fixture.h"
#include "tests/views_test_support.h"

namespace {

using views_test::ClientRectOf;
using views_test::Px;
using views_test::RunPendingWork;
using views_test::TestWindowDelegate;
using views_test::WindowRectOf;

class WindowTest : public RuntimeTest {
 protected:
  void SetUp() override { RuntimeTest::SetUp(); }

  // Keeps the window in window_ so TearDown can close it; the window uses whatever delegate_ holds
  // at the time of the call.
  CefRefPtr<CefWindow> Create() {
    window_ = CefWindow::CreateTopLevelWindow(delegate_);
    return window_;
  }

  void TearDown() override {
    // Close starts destruction and a later task finishes it, so the drain must follow before the
    // runtime is torn down.
    if (window_ && !window_->IsClosed()) window_->Close();
    RunPendingWork();
    RuntimeTest::TearDown();
  }

  std::vector<std::string> log_;
  // A fresh delegate is made for each test and logs into this test's log_.
  CefRefPtr<TestWindowDelegate> delegate_ = new TestWindowDelegate(&log_);
  CefRefPtr<CefWindow> window_;
};

TEST_F(WindowTest, OpensHiddenWithThePreferredClientSizeAfterOnWindowCreated) {
  delegate_->preferred_size = CefSize(640, 480);
  // Runs inside OnWindowCreated, so it checks that the native handle already exists at that point.
  delegate_->on_created = [](CefRefPtr<CefWindow> window) {
    EXPECT_NE(window->GetWindowHandle(), nullptr);
  };
  ASSERT_TRUE(Create());
  const HWND hwnd = window_->GetWindowHandle();
  EXPECT_EQ(views_test::ClassNameOf(hwnd), L"Chrome_WidgetWin_1");
  // Only the creation callback has fired, with no CanClose or close callbacks.
  EXPECT_EQ(log_, std::vector<std::string>{"OnWindowCreated"});
  EXPECT_FALSE(IsWindowVisible(hwnd));
  const RECT client = ClientRectOf(hwnd);
  EXPECT_EQ(client.right, Px(hwnd, 640));
  EXPECT_EQ(client.bottom, Px(hwnd, 480));
  window_->Show();
  EXPECT_TRUE(IsWindowVisible(hwnd));
  EXPECT_TRUE(window_->IsVisible());
}

TEST_F(WindowTest, InitialBoundsAndShowStateComeFromTheDelegate) {
  delegate_->initial_bounds = CefRect(50, 60, 500, 300);
  delegate_->initial_show_state = CEF_SHOW_STATE_MAXIMIZED;
  ASSERT_TRUE(Create());
  // The delegate's initial bounds describe the client area in screen DIP, not the outer window.
  EXPECT_EQ(window_->GetClientAreaBoundsInScreen(), CefRect(50, 60, 500, 300));
  window_->Show();
  EXPECT_TRUE(window_->IsMaximized());
  window_->Restore();
  // Restoring from the maximised start returns to the delegate's initial bounds.
  EXPECT_EQ(window_->GetClientAreaBoundsInScreen(), CefRect(50, 60, 500, 300));
}

TEST_F(WindowTest, MinimumSizeHoldsWhenTheWindowIsMadeSmaller) {
  struct Case {
    bool frameless;
  };
  for (const Case& c : {Case{true}, Case{false}}) {
    SCOPED_TRACE(c.frameless ? "frameless" : "framed");
    // A fresh delegate for each case, so settings from the earlier case carry no further; log_ is
    // shared by all cases.
    delegate_ = new TestWindowDelegate(&log_);
    delegate_->frameless = c.frameless;
    delegate_->minimum_size = CefSize(400, 300);
    ASSERT_TRUE(Create());
    const HWND hwnd = window_->GetWindowHandle();
    // Asks for a 100 x 50 pixel outer size; the client must stay at the minimum of 400 x 300 DIP.
    SetWindowPos(hwnd, nullptr, 0, 0, 100, 50, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
    const RECT client = ClientRectOf(hwnd);
    EXPECT_EQ(client.right, Px(hwnd, 400));
    EXPECT_EQ(client.bottom, Px(hwnd, 300));
    MINMAXINFO info{};
    // The minimum track size the window reports must match the outer rect it was clamped to, i.e.
    // the minimum client size plus any frame.
    SendMessageW(hwnd, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&info));
    const RECT window = WindowRectOf(hwnd);
    EXPECT_EQ(info.ptMinTrackSize.x, window.right - window.left);
    EXPECT_EQ(info.ptMinTrackSize.y, window.bottom - window.top);
    // The window is closed and drained before the next case replaces window_.
    window_->Close();
    RunPendingWork();
  }
}

TEST_F(WindowTest, StyleFollowsFramelessAndTheAbilities) {
  struct Case {
    const char* name;
    bool frameless, can_resize, can_maximize, can_minimize;
    LONG_PTR present, absent;
  };
  // Every present bit must be set and every absent bit clear; for example, "framed no maximise"
  // needs WS_CAPTION and WS_MINIMIZEBOX and must lack WS_MAXIMIZEBOX.
  const Case cases[] = {
      {"frameless", true, true, true, true,
       WS_POPUP | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX, WS_CAPTION},
      {"frameless fixed", true, false, false, false, WS_POPUP,
       WS_CAPTION | WS_THICKFRAME | WS_MAXIMIZEBOX | WS_MINIMIZEBOX},
      {"framed", false, true, true, true, WS_CAPTION | WS_THICKFRAME, WS_POPUP},
      {"framed no maximise", false, true, false, true, WS_CAPTION | WS_MINIMIZEBOX, WS_MAXIMIZEBOX},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    delegate_ = new TestWindowDelegate(&log_);
    delegate_->frameless = c.frameless;
    delegate_->can_resize = c.can_resize;
    delegate_->can_maximize = c.can_maximize;
    delegate_->can_minimize = c.can_minimize;
    ASSERT_TRUE(Create());
    const LONG_PTR style = GetWindowLongPtrW(window_->GetWindowHandle(), GWL_STYLE);
    EXPECT_EQ(style & c.present, c.present);
    EXPECT_EQ(style & c.absent, 0);
    if (c.frameless) {
      // No frame: the client area is the whole window.
      const RECT client = ClientRectOf(window_->GetWindowHandle());
      const RECT window = WindowRectOf(window_->GetWindowHandle());
      EXPECT_EQ(client.right, window.right - window.left);
      EXPECT_EQ(client.bottom, window.bottom - window.top);
    }
    window_->Close();
    RunPendingWork();
  }
}

TEST_F(WindowTest, ShowStatesFollowTheWindow) {
  delegate_->frameless = true;
  ASSERT_TRUE(Create());
  const HWND hwnd = window_->GetWindowHandle();
  // Centred before it is shown, so normal holds the 500 x 400 client rect the later steps must
  // return to.
  window_->CenterWindow(CefSize(500, 400));
  window_->Show();
  const RECT normal = WindowRectOf(hwnd);

  window_->Minimize();
  EXPECT_TRUE(window_->IsMinimized());
  EXPECT_TRUE(IsIconic(hwnd));
  window_->Restore();
  EXPECT_FALSE(window_->IsMinimized());

  window_->Maximize();
  EXPECT_TRUE(window_->IsMaximized());
  EXPECT_TRUE(IsZoomed(hwnd));
  window_->Restore();
  EXPECT_FALSE(window_->IsMaximized());
  const RECT restored = WindowRectOf(hwnd);
  // Restoring from maximised gives back the exact outer rect that was there before.
  EXPECT_TRUE(EqualRect(&normal, &restored) != FALSE);

  window_->SetFullscreen(true);
  EXPECT_TRUE(window_->IsFullscreen());
  MONITORINFO monitor{sizeof(monitor)};
  GetMonitorInfoW(MonitorFromWindow(hwnd, MONITOR_DEFAULTTONEAREST), &monitor);
  RECT full = WindowRectOf(hwnd);
  // Fullscreen covers the whole monitor rect, not just the work area.
  EXPECT_TRUE(EqualRect(&full, &monitor.rcMonitor) != FALSE);
  window_->SetFullscreen(false);
  EXPECT_FALSE(window_->IsFullscreen());
  RECT back = WindowRectOf(hwnd);
  // Leaving fullscreen returns to the rect that was there before maximising.
  EXPECT_TRUE(EqualRect(&back, &normal) != FALSE);

  window_->Hide();
  EXPECT_FALSE(IsWindowVisible(hwnd));
}

TEST_F(WindowTest, BoundsAreReportedAndSetInScreenDip) {
  ASSERT_TRUE(Create());
  const HWND hwnd = window_->GetWindowHandle();
  // SetBounds places the outer window in DIP, so WindowRectOf is compared with Px of each value.
  window_->SetBounds(CefRect(30, 40, 700, 500));
  const RECT pixels = WindowRectOf(hwnd);
  EXPECT_EQ(pixels.left, Px(hwnd, 30));
  EXPECT_EQ(pixels.top, Px(hwnd, 40));
  EXPECT_EQ(pixels.right - pixels.left, Px(hwnd, 700));
  EXPECT_EQ(window_->GetBoundsInScreen(), CefRect(30, 40, 700, 500));
  ASSERT_FALSE(delegate_->bounds_changes.empty());
  // The delegate's latest bounds change reports the same DIP rect.
  EXPECT_EQ(delegate_->bounds_changes.back(), CefRect(30, 40, 700, 500));

  // Centred in the work area at the asked client size.
  window_->CenterWindow(CefSize(400, 300));
  const CefRect work = window_->GetDisplay()->GetWorkArea();
  const CefRect client = window_->GetClientAreaBoundsInScreen();
  EXPECT_EQ(client.width, 400);
  EXPECT_EQ(client.height, 300);
  // The client centre must lie within 2 DIP of the work-area centre; for a work area at x 0 and
  // 1920 wide, client.x is about 960 - 200 = 760.
  EXPECT_LE(std::abs(client.x + 200 - (work.x + work.width / 2)), 2);
  EXPECT_LE(std::abs(client.y + 150 - (work.y + work.height / 2)), 2);
}

TEST_F(WindowTest, CloseAsksCanCloseAndDestroysTheWindowInALaterTask) {
  bool allow = false;
  delegate_->can_close = [&allow](CefRefPtr<CefWindow>) { return allow; };
  ASSERT_TRUE(Create());
  const HWND hwnd = window_->GetWindowHandle();
  window_->Show();

  // The first close is refused by CanClose, so even after draining the window survives and is not
  // closed.
  window_->Close();
  RunPendingWork();
  EXPECT_TRUE(IsWindow(hwnd));
  EXPECT_FALSE(window_->IsClosed());

  allow = true;
  window_->Close();
  EXPECT_TRUE(IsWindow(hwnd));  // destroyed by a task, not at once
  EXPECT_TRUE(window_->IsClosed());
  RunPendingWork();
  EXPECT_FALSE(IsWindow(hwnd));
  // The handle was still valid while OnWindowDestroyed ran, and afterwards the window reports
  // none.
  EXPECT_TRUE(delegate_->destroyed_handle_valid);
  EXPECT_EQ(window_->GetWindowHandle(), nullptr);
  // Each CanClose answer is logged, so the refused close leaves its own entry before the allowed
  // one.
  EXPECT_EQ(log_, (std::vector<std::string>{"OnWindowCreated", "CanClose false", "CanClose true",
                                            "OnWindowClosing", "OnWindowDestroyed"}));
}

TEST_F(WindowTest, DraggableRegionsAnswerCaptionUnlessCoveredByANonDraggableOne) {
  delegate_->frameless = true;
  ASSERT_TRUE(Create());
  const HWND hwnd = window_->GetWindowHandle();
  window_->SetBounds(CefRect(100, 100, 600, 400));
  window_->Show();
  // A 600 x 40 draggable strip across the top, with a non-draggable 100 x 40 piece at its right
  // end that wins where they overlap.
  window_->SetDraggableRegions({CefDraggableRegion(CefRect(0, 0, 600, 40), true),
                                CefDraggableRegion(CefRect(500, 0, 100, 40), false)});
  struct Case {
    const char* name;
    int x, y;  // client coordinates
    LRESULT expected;
  };
  // Points are in client DIP; the border cases show that resize edges win over the client area of
  // a frameless window.
  const Case cases[] = {
      {"in the title strip", 200, 20, HTCAPTION},
      {"on a button in the strip", 550, 20, HTCLIENT},
      {"below the strip", 200, 200, HTCLIENT},
      {"left resize border", 1, 200, HTLEFT},
      {"bottom right corner", 599, 399, HTBOTTOMRIGHT},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Frameless, so the client origin is the window origin at (100, 100) DIP; "in the title strip"
    // (200, 20) becomes screen DIP (300, 120), then pixels through Px.
    const LPARAM point = MAKELPARAM(Px(hwnd, 100 + c.x), Px(hwnd, 100 + c.y));
    EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, point), c.expected);
  }
  window_->Maximize();
  // Once maximised, the test expects the point one pixel from the left edge at DIP 200 down to be
  // client, not a resize border.
  EXPECT_EQ(SendMessageW(hwnd, WM_NCHITTEST, 0, MAKELPARAM(1, Px(hwnd, 200))), HTCLIENT);
}

TEST_F(WindowTest, WindowIconIsMadeFromTheImage) {
  ASSERT_TRUE(Create());
  // A 4 x 4 image: the big icon's width must still match the system icon size at the window's DPI,
  // so the image is scaled to it.
  const std::vector<uint8_t> png = views_test::MakePng(4, 4);
  CefRefPtr<CefImage> image = CefImage::CreateImage();
  ASSERT_TRUE(image->AddPng(1.0f, png.data(), png.size()));
  window_->SetWindowIcon(image);
  window_->SetWindowAppIcon(image);
  const HWND hwnd = window_->GetWindowHandle();
  // WM_GETICON returns handles held by the window; the test only reads them and does not destroy
  // them.
  const auto small = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_SMALL, 0));
  const auto big = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, ICON_BIG, 0));
  ASSERT_NE(small, nullptr);
  ASSERT_NE(big, nullptr);
  ICONINFO info{};
  ASSERT_TRUE(GetIconInfo(big, &info));
  BITMAP bitmap{};
  GetObjectW(info.hbmColor, sizeof(bitmap), &bitmap);
  EXPECT_EQ(bitmap.bmWidth, GetSystemMetricsForDpi(SM_CXICON, GetDpiForWindow(hwnd)));
  // GetIconInfo made copies of both bitmaps, and the caller must delete them.
  DeleteObject(info.hbmColor);
  DeleteObject(info.hbmMask);
  // The window hands back the same image object it was given.
  EXPECT_TRUE(window_->GetWindowIcon()->IsSame(image));
}

}  // namespace
