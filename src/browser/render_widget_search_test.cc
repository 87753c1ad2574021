#include "browser/render_widget_search.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <vector>

#include "browser/tavrin_handler.h"

namespace {

constexpr wchar_t kRenderWidgetClass[] = L"Chrome_RenderWidgetHostHWND";
constexpr wchar_t kOtherClass[] = L"TavrinTestOtherChild";

void RegisterClasses() {
  for (const wchar_t* name : {kRenderWidgetClass, kOtherClass, L"TavrinTestParent"}) {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = &DefWindowProcW;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = name;
    RegisterClassW(&window_class);  // already registered is fine
  }
}

// A child window to find: its offset from the target's top-left corner in
// pixels, its size change, its class and visibility.
struct Child {
  int dx = 0;
  int dy = 0;
  int dwidth = 0;
  int dheight = 0;
  bool render_widget = true;
  bool visible = true;
};

struct Case {
  const char* name;
  std::vector<Child> children;
  bool visible_only;
  bool dip_rect_is_target;  // else the physical rectangle is
  // Index into children, -1 for none, or kFirstEnumerated when two are
  // equally good.
  int best;
  int score;
};

constexpr int kFirstEnumerated = -2;
constexpr int kWidth = 300;
constexpr int kHeight = 200;
constexpr int kLeft = 40;
constexpr int kTop = 30;

class RenderWidgetSearchTest : public testing::TestWithParam<Case> {
 protected:
  void SetUp() override {
    RegisterClasses();
    parent_ = CreateWindowExW(0, L"TavrinTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800, 600,
                              nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(parent_, nullptr);
  }
  void TearDown() override { DestroyWindow(parent_); }

  HWND parent_ = nullptr;
};

TEST_P(RenderWidgetSearchTest, KeepsTheNearestRenderWidget) {
  const Case& c = GetParam();
  std::vector<HWND> windows;
  for (const Child& child : c.children) {
    windows.push_back(CreateWindowExW(0, child.render_widget ? kRenderWidgetClass : kOtherClass,
                                      L"", WS_CHILD | (child.visible ? WS_VISIBLE : 0),
                                      kLeft + child.dx, kTop + child.dy, kWidth + child.dwidth,
                                      kHeight + child.dheight, parent_, nullptr,
                                      GetModuleHandleW(nullptr), nullptr));
    ASSERT_NE(windows.back(), nullptr);
  }
  // Children are enumerated in z order; ties go to the one met first.
  std::vector<HWND> order;
  EnumChildWindows(
      parent_,
      [](HWND window, LPARAM param) -> BOOL {
        reinterpret_cast<std::vector<HWND>*>(param)->push_back(window);
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&order));

  POINT origin = {kLeft, kTop};
  ClientToScreen(parent_, &origin);
  const RECT target = {origin.x, origin.y, origin.x + kWidth, origin.y + kHeight};
  const RECT far_away = {-5000, -5000, -4000, -4000};
  RenderWidgetSearch search;
  search.physicalRect = c.dip_rect_is_target ? far_away : target;
  search.dipRect = c.dip_rect_is_target ? target : far_away;
  search.visibleOnly = c.visible_only;
  EnumChildWindows(parent_, &TavrinHandler::FindRenderWidgetProc,
                   reinterpret_cast<LPARAM>(&search));

  if (c.best == -1) {
    EXPECT_EQ(search.bestWindow, nullptr);
    EXPECT_EQ(search.bestScore, INT_MAX);
    return;
  }
  const HWND expected =
      c.best == kFirstEnumerated ? order.front() : windows[static_cast<size_t>(c.best)];
  EXPECT_EQ(search.bestWindow, expected);
  EXPECT_EQ(search.bestScore, c.score);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, RenderWidgetSearchTest,
    testing::Values(
        Case{"Exact", {Child{}}, false, false, 0, 0},
        Case{"ExactDipRectangle", {Child{}}, false, true, 0, 0},
        Case{"ThirtyOff", {Child{30}}, false, false, 0, 30},
        Case{"NearerWins", {Child{24}, Child{0, -10}}, false, false, 1, 10},
        Case{"SizeCounts", {Child{0, 0, 10, -5}}, false, false, 0, 15},
        Case{"TieGoesToTheFirst", {Child{}, Child{}}, false, false, kFirstEnumerated, 0},
        Case{"HiddenSkippedWhenVisibleOnly",
             {Child{0, 0, 0, 0, true, false}, Child{5}},
             true,
             false,
             1,
             5},
        Case{
            "HiddenTakenOtherwise", {Child{0, 0, 0, 0, true, false}, Child{5}}, false, false, 0, 0},
        Case{"OtherClassIgnored", {Child{0, 0, 0, 0, false, true}}, false, false, -1, 0}),
    [](const testing::TestParamInfo<Case>& param) { return std::string(param.param.name); });

// A host window that is not a render widget holds the page's widget among
// its children: the widget found within the limit gets the rounded region.
class RoundedCornersTest : public testing::Test {
 protected:
  void SetUp() override {
    RegisterClasses();
    main_window_ = CreateWindowExW(0, L"TavrinTestParent", L"", WS_POPUP | WS_VISIBLE, 0, 0, 800,
                                   600, nullptr, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(main_window_, nullptr);
    host_ = CreateWindowExW(0, kOtherClass, L"", WS_CHILD | WS_VISIBLE, 0, 0, 800, 600,
                            main_window_, nullptr, GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(host_, nullptr);
    dpi_ = static_cast<int>(GetDpiForWindow(main_window_));
  }
  void TearDown() override { DestroyWindow(main_window_); }

  // A render widget in |parent| (the host when none), |offset| pixels right
  // of where |bounds| lie on screen.
  HWND WidgetOffsetBy(const CefRect& bounds, int offset, HWND parent = nullptr,
                      bool visible = true) {
    return CreateWindowExW(0, kRenderWidgetClass, L"", WS_CHILD | (visible ? WS_VISIBLE : 0),
                           MulDiv(bounds.x, dpi_, 96) + offset, MulDiv(bounds.y, dpi_, 96),
                           MulDiv(bounds.width, dpi_, 96), MulDiv(bounds.height, dpi_, 96),
                           parent ? parent : host_, nullptr, GetModuleHandleW(nullptr), nullptr);
  }
  static bool HasRegion(HWND window) {
    HRGN region = CreateRectRgn(0, 0, 0, 0);
    const int kind = GetWindowRgn(window, region);
    DeleteObject(region);
    return kind == SIMPLEREGION || kind == COMPLEXREGION;
  }

  HWND main_window_ = nullptr;
  HWND host_ = nullptr;
  int dpi_ = 96;
};

TEST_F(RoundedCornersTest, TheWidgetBelowTheHostIsFoundWithinTwentyFourPixels) {
  const CefRect bounds(40, 30, 300, 200);
  HWND near_enough = WidgetOffsetBy(bounds, 24);
  ASSERT_NE(near_enough, nullptr);
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(host_, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(near_enough));
  DestroyWindow(near_enough);

  HWND too_far = WidgetOffsetBy(bounds, 25);
  ASSERT_NE(too_far, nullptr);
  EXPECT_FALSE(TavrinHandler::ApplyRoundedCornersNear(host_, bounds, main_window_, 48));
  EXPECT_FALSE(HasRegion(too_far));

  // Without a host the main window's children are searched.
  HWND exact = WidgetOffsetBy(bounds, 0);
  ASSERT_NE(exact, nullptr);
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(nullptr, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(exact));
  EXPECT_FALSE(HasRegion(too_far));
}

// The page's own widget is looked for first under its host, shown ones
// before hidden ones, and only then anywhere in the main window; a host that
// is itself a render widget is the target.
TEST_F(RoundedCornersTest, TheHostsOwnShownWidgetComesFirst) {
  const CefRect bounds(40, 30, 300, 200);
  // Another page's widget, nearer but outside the host.
  HWND other_page = WidgetOffsetBy(bounds, 0, main_window_);
  HWND own = WidgetOffsetBy(bounds, 10);
  ASSERT_TRUE(other_page && own);
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(host_, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(own));
  EXPECT_FALSE(HasRegion(other_page));
  DestroyWindow(own);
  DestroyWindow(other_page);

  HWND hidden = WidgetOffsetBy(bounds, 0, host_, /*visible=*/false);
  HWND shown = WidgetOffsetBy(bounds, 5);
  ASSERT_TRUE(hidden && shown);
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(host_, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(shown));
  EXPECT_FALSE(HasRegion(hidden));
  DestroyWindow(shown);

  // With only the hidden one, it is taken.
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(host_, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(hidden));

  // A host that is a render widget gets the region wherever it lies.
  HWND widget_host = WidgetOffsetBy(bounds, 200, main_window_);
  ASSERT_NE(widget_host, nullptr);
  EXPECT_TRUE(TavrinHandler::ApplyRoundedCornersNear(widget_host, bounds, main_window_, 48));
  EXPECT_TRUE(HasRegion(widget_host));
}

}  // namespace
