// The places of pages' windows on the engine's screen: each window's own,
// told apart at any device scale, and all in the corner that the engine's
// screen leaves beside a window of the display's size.

#include "src/engine/window_places.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>

namespace {

// The engine's screen (scripts/engine-chromium.sh) holds a window of a
// 1920 x 1080 view at a device scale of 1.5 only with its place within this
// many DIP of the screen's corner.
constexpr int kCorner = 64;

TEST(WindowPlacesTest, EveryPlaceIsItsOwnAndInTheScreensCorner) {
  for (int a = 0; a < engine::kWindowPlaces; ++a) {
    const POINT place = engine::WindowPlace(a);
    EXPECT_GT(place.x, 0);
    EXPECT_GT(place.y, 0);
    EXPECT_LE(place.x, kCorner) << "window " << a;
    EXPECT_LE(place.y, kCorner) << "window " << a;
    for (int b = 0; b < a; ++b) {
      const POINT other = engine::WindowPlace(b);
      // Two DIP apart: a pixel apart and more at any scale of at least 1.
      EXPECT_GE(std::max(std::abs(place.x - other.x), std::abs(place.y - other.y)), 2)
          << "windows " << b << " and " << a;
    }
  }
}

TEST(WindowPlacesTest, LaterWindowsStayInTheCorner) {
  // However many windows there have been.
  for (int a = engine::kWindowPlaces; a < 3 * engine::kWindowPlaces; ++a) {
    const POINT place = engine::WindowPlace(a);
    EXPECT_LE(place.x, kCorner) << "window " << a;
    EXPECT_LE(place.y, kCorner) << "window " << a;
  }
}

}  // namespace
