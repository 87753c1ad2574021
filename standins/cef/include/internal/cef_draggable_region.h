#ifndef CEF_INCLUDE_INTERNAL_CEF_DRAGGABLE_REGION_H_
#define CEF_INCLUDE_INTERNAL_CEF_DRAGGABLE_REGION_H_

#include "include/internal/cef_types_geometry.h"

// A rectangle of a page, in DIP relative to the window's client area, that
// drags the window (or, when not draggable, cuts a hole into one that does).
class CefDraggableRegion {
 public:
  CefDraggableRegion() = default;
  CefDraggableRegion(const CefRect& region_bounds, bool is_draggable)
      : bounds(region_bounds), draggable(is_draggable) {}
  CefRect bounds;
  int draggable = 0;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_DRAGGABLE_REGION_H_
