#ifndef TAVRIN_BROWSER_LAYOUT_MATH_H_
#define TAVRIN_BROWSER_LAYOUT_MATH_H_

#include <cstdint>

#include "include/internal/cef_types_geometry.h"

// Layout values come from the interface page, which may send any 32-bit
// number. They are bounded to this many DIP (or pixels) either way, so that
// sums of two of them and their scaling by any DPI stay within 32 bits.
inline constexpr int64_t kLayoutCoordinateLimit = int64_t{1} << 22;

// |value| clamped to -limit..limit.
int ClampLayoutCoordinate(int64_t value);

// The rectangle with its position clamped to -limit..limit and its size to
// 0..limit.
CefRect ClampLayoutRect(const CefRect& rect);

// MulDiv(dip, dpi, 96) in 64 bits (halves rounded away from zero), clamped.
int ScaleDipToPixels(int64_t dip, int dpi);

#endif  // TAVRIN_BROWSER_LAYOUT_MATH_H_
