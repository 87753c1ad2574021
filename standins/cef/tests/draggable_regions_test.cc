/*
 * Checks IsInDraggableArea against a table of points. A point drags only when some draggable
 * region holds it and no non-draggable region does.
 */
#include "src/draggable_regions.h"

#include <gtest/gtest.h>

namespace {

TEST(DraggableRegionsTest, DragsWhereADraggableRegionAndNoOtherRegionHoldsThePoint) {
  const std::vector<CefDraggableRegion> regions = {
      CefDraggableRegion(CefRect(0, 0, 100, 30), true),
      CefDraggableRegion(CefRect(80, 0, 20, 30), false),
      CefDraggableRegion(CefRect(200, 0, 0, 30), true),
  };
  struct Case {
    const char* name;
    CefPoint point;
    bool drags;
  };
  // Rectangles include their left and top edges but not their right and bottom ones. For example,
  // (0,0,100,30) covers x 0 to 99 and y 0 to 29, so (100,10) and (10,30) fall outside it. (85,10)
  // lies inside the non-draggable strip at x 80 to 99. The zero-width region holds no point.
  const Case cases[] = {
      {"inside", CefPoint(10, 10), true},
      {"top left corner", CefPoint(0, 0), true},
      {"right edge is outside", CefPoint(100, 10), false},
      {"bottom edge is outside", CefPoint(10, 30), false},
      {"under a non-draggable hole", CefPoint(85, 10), false},
      {"empty region", CefPoint(200, 10), false},
      {"nowhere", CefPoint(500, 500), false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(IsInDraggableArea(regions, c.point), c.drags);
  }
  // A non-draggable region listed first still wins.
  EXPECT_FALSE(IsInDraggableArea({CefDraggableRegion(CefRect(0, 0, 10, 10), false),
                                  CefDraggableRegion(CefRect(0, 0, 50, 50), true)},
                                 CefPoint(5, 5)));
}

}  // namespace
