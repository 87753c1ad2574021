/*
 * Checks which regions are counted and that the summed area neither wraps nor overflows.
 */
#include "browser/draggable_area.h"

#include <climits>
#include <limits>

#include <gtest/gtest.h>

namespace {

CefDraggableRegion Region(int width, int height, bool draggable = true) {
  return CefDraggableRegion(CefRect(10, 20, width, height), draggable);
}

TEST(DraggableAreaTest, CountsOnlyDraggableRegionsWithASize) {
  const DraggableSummary summary =
      SummarizeDraggableRegions({Region(100, 40), Region(30, 40, /*draggable=*/false),
                                 Region(0, 40), Region(100, 0), Region(-5, 40), Region(20, 10)});
  EXPECT_EQ(summary.count, 2);
  EXPECT_EQ(summary.area, 100 * 40 + 20 * 10);
  EXPECT_EQ(SummarizeDraggableRegions({}).area, 0);
}

TEST(DraggableAreaTest, LargeRegionsNeitherWrapNorOverflow) {
  EXPECT_EQ(SummarizeDraggableRegions({Region(100000, 100000)}).area, 10'000'000'000LL);
  // INT_MAX squared is 2^62 - 2^32 + 1, so two such regions still fit in int64 and the third
  // saturates the sum at its maximum.
  const CefDraggableRegion huge = Region(INT_MAX, INT_MAX);
  const DraggableSummary summary = SummarizeDraggableRegions({huge, huge, huge});
  EXPECT_EQ(summary.count, 3);
  EXPECT_EQ(summary.area, std::numeric_limits<int64_t>::max());
}

}  // namespace
