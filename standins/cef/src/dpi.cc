/*
 * Finds the DPI of a window or monitor, falling back to the system's, and converts rectangles
 * between pixels and DIP with the inline MulDiv helpers, which round.
 */
#include "src/dpi.h"

#include <shellscalingapi.h>

void EnsureDpiAwareness() {
  // The static's initializer runs the lambda only once per process, on the first call.
  static const bool done = [] {
    // Per-monitor v2 is unknown to some systems; v1 is the fallback, and a
    // process that is already aware keeps what it has.
    if (!SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE_V2)) {
      SetProcessDpiAwarenessContext(DPI_AWARENESS_CONTEXT_PER_MONITOR_AWARE);
    }
    return true;
  }();
  (void)done;
}

int DpiForWindow(HWND window) {
  // GetDpiForWindow yields 0 for a window it cannot read, which falls back to the system DPI just
  // as a null window does.
  const UINT dpi = window ? GetDpiForWindow(window) : 0;
  return dpi ? static_cast<int>(dpi) : static_cast<int>(GetDpiForSystem());
}

int DpiForMonitor(HMONITOR monitor) {
  UINT dpi_x = 0;
  UINT dpi_y = 0;
  if (monitor && SUCCEEDED(GetDpiForMonitor(monitor, MDT_EFFECTIVE_DPI, &dpi_x, &dpi_y)) && dpi_x) {
    return static_cast<int>(dpi_x);
  }
  const UINT system_dpi = GetDpiForSystem();
  return system_dpi ? static_cast<int>(system_dpi) : kDefaultDpi;
}

// Edges are converted and the size is taken between them, so adjoining rectangles keep a shared
// edge: left 3 and right 9 at 144 DPI give x 2, width 4.
CefRect RectToDip(const RECT& pixels, int dpi) {
  const int left = PixelsToDip(pixels.left, dpi);
  const int top = PixelsToDip(pixels.top, dpi);
  return CefRect(left, top, PixelsToDip(pixels.right, dpi) - left,
                 PixelsToDip(pixels.bottom, dpi) - top);
}

RECT RectToPixels(const CefRect& dip, int dpi) {
  const int left = DipToPixels(dip.x, dpi);
  const int top = DipToPixels(dip.y, dpi);
  return RECT{left, top, left + DipToPixels(dip.width, dpi), top + DipToPixels(dip.height, dpi)};
}
