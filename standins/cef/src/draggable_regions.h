#ifndef CEF_SRC_DRAGGABLE_REGIONS_H_
#define CEF_SRC_DRAGGABLE_REGIONS_H_

#include <vector>

#include "include/internal/cef_types_views.h"

// True when |point| lies in a draggable region and in no non-draggable one.
bool IsInDraggableArea(const std::vector<CefDraggableRegion>& regions, const CefPoint& point);

#endif  // CEF_SRC_DRAGGABLE_REGIONS_H_
