/*
 * Sums the count and area of the draggable regions with positive sides, saturating the total at
 * the int64 maximum.
 */
#include "browser/draggable_area.h"

#include <limits>

DraggableSummary SummarizeDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  constexpr int64_t kMaxArea = std::numeric_limits<int64_t>::max();
  DraggableSummary summary;
  for (const CefDraggableRegion& region : regions) {
    if (!region.draggable || region.bounds.width <= 0 || region.bounds.height <= 0) continue;
    ++summary.count;
    // Two positive 32-bit sides multiply within 64 bits.
    const int64_t area = int64_t{region.bounds.width} * region.bounds.height;
    // summary.area is never negative, so kMaxArea - summary.area cannot overflow.
    summary.area = area > kMaxArea - summary.area ? kMaxArea : summary.area + area;
  }
  return summary;
}
