/*
 * Hit-tests a point against regions; any covering non-draggable region wins, whatever the order.
 */
#include "src/draggable_regions.h"

namespace {

// Half-open: with x 10 and width 5, x 14 is inside and x 15 is not.
bool Contains(const CefRect& rect, const CefPoint& point) {
  return point.x >= rect.x && point.y >= rect.y && point.x - rect.x < rect.width &&
         point.y - rect.y < rect.height;
}

}  // namespace

bool IsInDraggableArea(const std::vector<CefDraggableRegion>& regions, const CefPoint& point) {
  bool draggable = false;
  for (const CefDraggableRegion& region : regions) {
    if (!Contains(region.bounds, point)) continue;
    if (!region.draggable) return false;
    draggable = true;
  }
  return draggable;
}
