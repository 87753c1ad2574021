#ifndef TAVRIN_BROWSER_DRAGGABLE_AREA_H_
#define TAVRIN_BROWSER_DRAGGABLE_AREA_H_

#include <cstdint>
#include <vector>

#include "include/internal/cef_draggable_region.h"

// How many of the page's regions drag the window, and their summed area.
struct DraggableSummary {
  int32_t count = 0;
  // In square DIP; 64-bit and saturated, so large or many regions cannot
  // wrap it around.
  int64_t area = 0;
};

// Counts the draggable regions whose width and height are above 0.
DraggableSummary SummarizeDraggableRegions(const std::vector<CefDraggableRegion>& regions);

#endif  // TAVRIN_BROWSER_DRAGGABLE_AREA_H_
