/*
 * Compares the primary CefDisplay with the Win32 screen and work-area metrics converted to DIP at
 * the system DPI, and checks that lookups by bounds and by point find the primary display.
 */
#include "include/views/cef_display.h"

#include <windows.h>

#include <gtest/gtest.h>

namespace {

// Bounds and work area in DIP, at the system's DPI.
TEST(CefDisplayTest, PrimaryDisplayReportsTheMonitorAndItsWorkArea) {
  CefRefPtr<CefDisplay> display = CefDisplay::GetPrimaryDisplay();
  ASSERT_TRUE(display);
  const int dpi = static_cast<int>(GetDpiForSystem());
  EXPECT_EQ(display->GetDeviceScaleFactor(), dpi / 96.0f);
  // Converts pixels to DIP with rounding; at 144 DPI, for example, 1920 pixels give MulDiv(1920,
  // 96, 144) = 1280.
  const auto dip = [dpi](int pixels) { return MulDiv(pixels, 96, dpi); };
  EXPECT_EQ(display->GetBounds(),
            CefRect(0, 0, dip(GetSystemMetrics(SM_CXSCREEN)), dip(GetSystemMetrics(SM_CYSCREEN))));
  RECT work{};
  ASSERT_TRUE(SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0));
  // The width and height are taken as differences of converted edges, not as converted
  // differences, so rounding is applied to each edge the same way.
  EXPECT_EQ(display->GetWorkArea(),
            CefRect(dip(work.left), dip(work.top), dip(work.right) - dip(work.left),
                    dip(work.bottom) - dip(work.top)));
}

TEST(CefDisplayTest, MatchingBoundsAndNearestPointFindTheDisplay) {
  const int64_t primary = CefDisplay::GetPrimaryDisplay()->GetID();
  struct Case {
    const char* name;
    CefRect bounds;
    bool pixels;
  };
  // Bounds given in DIP or in pixels, and even bounds far from any screen, are all expected to
  // resolve to the primary display.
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
