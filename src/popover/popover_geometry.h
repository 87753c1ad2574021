#ifndef TAVRIN_POPOVER_POPOVER_GEOMETRY_H_
#define TAVRIN_POPOVER_POPOVER_GEOMETRY_H_

#include <cstddef>
#include <cstdint>

// The native popover's layout in pixels. Sizes are given in DIP and scaled
// with the window's DPI; right and bottom edges are exclusive.

// MulDiv(dip, dpi, 96).
int ScaleDip(int dip, int dpi);

struct PixelRect {
  int left = 0;
  int top = 0;
  int right = 0;
  int bottom = 0;
  bool Contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
  int Width() const { return right - left; }
  int Height() const { return bottom - top; }
};

// The visible card inside the window's shadow margin.
PixelRect CardRect(int width, int height, int dpi);
int CardRadius(bool action_mode, int dpi);
PixelRect CloseButtonRect(int width, int dpi);
// Action mode only.
PixelRect ActionButtonRect(int width, int dpi);

// Whether the client point lies on the rounded card; the shadow and the
// corners cut out of the card are outside.
bool IsInsideCard(int x, int y, int width, int height, int dpi, bool action_mode);

// List mode: the rows scroll in the area under the status line.
struct ListMetrics {
  int top = 0;
  int visibleHeight = 0;
  int contentHeight = 0;
  int maxScroll = 0;
};
ListMetrics MeasureList(int height, int dpi, size_t rows);

// The scroll bar's thumb, shown only while there is something to scroll and
// the track is at least as long as the thumb.
struct ScrollThumb {
  bool shown = false;
  float top = 0;
  float height = 0;
};
ScrollThumb PlaceScrollThumb(const ListMetrics& list, int scroll, int dpi);

// The scroll offset after a wheel turn of |wheel_delta| (120 a notch,
// positive away from the user): 42 DIP a notch, within 0..max_scroll.
int ScrollAfterWheel(int scroll, int max_scroll, int wheel_delta, int dpi);

// The opening: over 180 ms the card fades in and slides 7 DIP down into
// place, eased out.
inline constexpr uint64_t kOpenAnimationMs = 180;
struct AnimationFrame {
  int alpha = 0;   // constant alpha, 0..255
  int offset = 0;  // pixels above the final place
  bool done = false;
};
AnimationFrame OpenAnimationFrame(uint64_t elapsed_ms, int dpi);

#endif  // TAVRIN_POPOVER_POPOVER_GEOMETRY_H_
