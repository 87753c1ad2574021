#ifndef CEF_INCLUDE_VIEWS_CEF_DISPLAY_H_
#define CEF_INCLUDE_VIEWS_CEF_DISPLAY_H_

#include "include/cef_base.h"
#include "include/internal/cef_types_geometry.h"

// A monitor. Bounds and work area are in DIP screen coordinates.
class CefDisplay : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefDisplay> GetPrimaryDisplay();
  static CefRefPtr<CefDisplay> GetDisplayNearestPoint(const CefPoint& point,
                                                      bool input_pixel_coords);
  // The display that the rectangle overlaps most.
  static CefRefPtr<CefDisplay> GetDisplayMatchingBounds(const CefRect& bounds,
                                                        bool input_pixel_coords);

  virtual int64_t GetID() = 0;
  // Pixels per DIP.
  virtual float GetDeviceScaleFactor() = 0;
  virtual CefRect GetBounds() = 0;
  virtual CefRect GetWorkArea() = 0;
};

#endif  // CEF_INCLUDE_VIEWS_CEF_DISPLAY_H_
