/*
 * Presents Windows monitors as CefDisplay objects. DisplayImpl keeps only the HMONITOR and reads
 * its DPI and rectangles each time it is asked, converting pixels to DIPs with that monitor's DPI.
 * The static lookups convert their input to pixels, using kDefaultDpi for pixel input and the
 * primary monitor's DPI for DIP input. They then ask Windows for the nearest monitor.
 */
#include <windows.h>

#include "src/display_impl.h"
#include "src/dpi.h"

namespace {

// One monitor, read when the display is asked for.
class DisplayImpl : public CefDisplay {
 public:
  explicit DisplayImpl(HMONITOR monitor) : monitor_(monitor) {}

  // The monitor handle's value serves as the display ID.
  int64_t GetID() override { return reinterpret_cast<intptr_t>(monitor_); }
  float GetDeviceScaleFactor() override {
    // The scale is this monitor's DPI divided by kDefaultDpi.
    return static_cast<float>(DpiForMonitor(monitor_)) / kDefaultDpi;
  }
  CefRect GetBounds() override { return RectToDip(Info().rcMonitor, DpiForMonitor(monitor_)); }
  CefRect GetWorkArea() override { return RectToDip(Info().rcWork, DpiForMonitor(monitor_)); }

 private:
  MONITORINFO Info() const {
    MONITORINFO info{sizeof(info)};
    // When GetMonitorInfoW fails, the rectangles read as all zero rather than as partly filled
    // data.
    if (!GetMonitorInfoW(monitor_, &info)) info = MONITORINFO{sizeof(info)};
    return info;
  }

  HMONITOR monitor_;
  IMPLEMENT_REFCOUNTING(DisplayImpl);
};

// Screen DIP scale with the system DPI: the scale of the primary display.
int ScreenDpi() { return DpiForMonitor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY)); }

}  // namespace

CefRefPtr<CefDisplay> DisplayFor(HMONITOR monitor) {
  // A null monitor gives no display.
  if (!monitor) return nullptr;
  return new DisplayImpl(monitor);
}

CefRefPtr<CefDisplay> CefDisplay::GetPrimaryDisplay() {
  return DisplayFor(MonitorFromPoint(POINT{0, 0}, MONITOR_DEFAULTTOPRIMARY));
}

CefRefPtr<CefDisplay> CefDisplay::GetDisplayNearestPoint(const CefPoint& point,
                                                         bool input_pixel_coords) {
  // DIP input is scaled by the primary display's DPI, whichever monitor the point lies on.
  const int dpi = input_pixel_coords ? kDefaultDpi : ScreenDpi();
  const POINT pixels{DipToPixels(point.x, dpi), DipToPixels(point.y, dpi)};
  return DisplayFor(MonitorFromPoint(pixels, MONITOR_DEFAULTTONEAREST));
}

CefRefPtr<CefDisplay> CefDisplay::GetDisplayMatchingBounds(const CefRect& bounds,
                                                           bool input_pixel_coords) {
  const int dpi = input_pixel_coords ? kDefaultDpi : ScreenDpi();
  // The rectangle is converted at the same DPI before MonitorFromRect picks the monitor with the
  // most overlap or the nearest one.
  const RECT pixels = RectToPixels(bounds, dpi);
  return DisplayFor(MonitorFromRect(&pixels, MONITOR_DEFAULTTONEAREST));
}
