#ifndef TAVRIN_BROWSER_RENDER_WIDGET_SEARCH_H_
#define TAVRIN_BROWSER_RENDER_WIDGET_SEARCH_H_

#include <windows.h>

#include <climits>

// The search for the render widget window that covers a rectangle, carried
// through a child-window enumeration. A window's score is how far its
// position and size are from the nearer of the two target rectangles, in
// pixels; the lowest score wins, the earlier window on a tie.
struct RenderWidgetSearch {
  // The target in screen coordinates with the DIP values unscaled, and the
  // same target scaled to physical pixels.
  RECT dipRect = {};
  RECT physicalRect = {};
  HWND bestWindow = nullptr;
  int bestScore = INT_MAX;
  bool visibleOnly = false;
};

#endif  // TAVRIN_BROWSER_RENDER_WIDGET_SEARCH_H_
