/*
 * Integer value types for a point, a size and a rectangle, with fields defaulting to zero and
 * defaulted equality comparing every field.
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_GEOMETRY_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_GEOMETRY_H_

// Points, sizes and rectangles in DIP unless a call says otherwise.
class CefPoint {
 public:
  CefPoint() = default;
  CefPoint(int x_value, int y_value) : x(x_value), y(y_value) {}
  int x = 0;
  int y = 0;
  bool operator==(const CefPoint&) const = default;
};

class CefSize {
 public:
  CefSize() = default;
  CefSize(int width_value, int height_value) : width(width_value), height(height_value) {}
  // Empty when either side is zero or negative: 0 by 10 and -5 by 3 are both empty.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  int width = 0;
  int height = 0;
  bool operator==(const CefSize&) const = default;
};

class CefRect {
 public:
  CefRect() = default;
  CefRect(int x_value, int y_value, int width_value, int height_value)
      : x(x_value), y(y_value), width(width_value), height(height_value) {}
  // Only the size decides: a rectangle at (-3,-3) sized 2 by 2 is not empty, one at (5,5) with
  // width 0 is.
  bool IsEmpty() const { return width <= 0 || height <= 0; }
  void Set(int x_value, int y_value, int width_value, int height_value) {
    x = x_value;
    y = y_value;
    width = width_value;
    height = height_value;
  }
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;
  bool operator==(const CefRect&) const = default;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_GEOMETRY_H_
