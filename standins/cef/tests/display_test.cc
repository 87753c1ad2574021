#include "include/views/cef_display.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// The test prefix runs at 96 DPI, so DIP and pixels agree.
TEST(CefDisplayTest, PrimaryDisplayReportsTheMonitorAndItsWorkArea) {
  CefRefPtr<CefDisplay> display = CefDisplay::GetPrimaryDisplay();
  ASSERT_TRUE(display);
  EXPECT_EQ(display->GetDeviceScaleFactor(), 1.0f);
  EXPECT_EQ(display->GetBounds(),
            CefRect(0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  EXPECT_EQ(display->GetWorkArea(),
            CefRect(work.left, work.top, work.right - work.left, work.bottom - work.top));
}

TEST(CefDisplayTest, MatchingBoundsAndNearestPointFindTheDisplay) {
  const int64_t primary = CefDisplay::GetPrimaryDisplay()->GetID();
  struct Case {
    const char* name;
    CefRect bounds;
    bool pixels;
  };
  for (const Case& c : {Case{"inside, DIP", CefRect(100, 100, 300, 200), false},
                        Case{"inside, pixels", CefRect(100, 100, 300, 200), true},
                        Case{"far off screen", CefRect(-50000, -50000, 10, 10), false}}) {
    SCOPED_TRACE(c.name);
    CefRefPtr<CefDisplay> display = CefDisplay::GetDisplayMatchingBounds(c.bounds, c.pixels);
    ASSERT_TRUE(display);
    EXPECT_EQ(display->GetID(), primary);
  }
  EXPECT_EQ(CefDisplay::GetDisplayNearestPoint(CefPoint(5, 5), false)->GetID(), primary);
}

}  // namespace
