/*
 * Bounds layout numbers from the interface page and scales DIP to pixels in 64 bits before
 * narrowing back to int.
 */
#include "browser/layout_math.h"

#include <algorithm>

int ClampLayoutCoordinate(int64_t value) {
  return static_cast<int>(std::clamp(value, -kLayoutCoordinateLimit, kLayoutCoordinateLimit));
}

CefRect ClampLayoutRect(const CefRect& rect) {
  const auto size = [](int value) {
    return static_cast<int>(std::clamp<int64_t>(value, 0, kLayoutCoordinateLimit));
  };
  return CefRect(ClampLayoutCoordinate(rect.x), ClampLayoutCoordinate(rect.y), size(rect.width),
                 size(rect.height));
}

int ScaleDipToPixels(int64_t dip, int dpi) {
  const int64_t product = std::clamp(dip, -kLayoutCoordinateLimit, kLayoutCoordinateLimit) * dpi;
  // Adding ±48 before the truncating division rounds halves away from zero: 1 DIP at 144 DPI is
  // (144 + 48) / 96 = 2.
  const int64_t half = product < 0 ? -48 : 48;
  return ClampLayoutCoordinate((product + half) / 96);
}
