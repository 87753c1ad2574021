#include "browser/layout_math.h"

#include <gtest/gtest.h>

#include <climits>

namespace {

TEST(LayoutMathTest, ScalesLikeMulDivWithoutOverflow) {
  const struct {
    int64_t dip;
    int dpi;
    int pixels;
  } cases[] = {
      {48, 96, 48},
      {48, 144, 72},
      {1, 144, 2},  // 1.5 rounds away from zero, as MulDiv does
      {-1, 144, -2},
      {3, 120, 4},  // 3.75
      {0, 192, 0},
      // Values from the interface page that a 32-bit MulDiv could not hold.
      {INT_MAX, 144, static_cast<int>(kLayoutCoordinateLimit)},
      {INT_MIN, 144, static_cast<int>(-kLayoutCoordinateLimit)},
      {int64_t{1} << 40, 96, static_cast<int>(kLayoutCoordinateLimit)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ScaleDipToPixels(c.dip, c.dpi), c.pixels) << c.dip << " at " << c.dpi;
  }
}

TEST(LayoutMathTest, ClampsRectanglesSoThatTheirEdgesFitIn32Bits) {
  EXPECT_EQ(ClampLayoutRect(CefRect(10, 20, 300, 200)), CefRect(10, 20, 300, 200));
  const CefRect huge = ClampLayoutRect(CefRect(INT_MAX, INT_MIN, INT_MAX, -5));
  EXPECT_EQ(huge, CefRect(static_cast<int>(kLayoutCoordinateLimit),
                          static_cast<int>(-kLayoutCoordinateLimit),
                          static_cast<int>(kLayoutCoordinateLimit), 0));
  // The far edge and its scaling at a large DPI stay within 32 bits.
  EXPECT_GT(int64_t{huge.x} + huge.width, 0);
  EXPECT_LT((int64_t{huge.x} + huge.width) * 480 / 96, int64_t{INT_MAX});
}

}  // namespace
