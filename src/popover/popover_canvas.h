#ifndef TAVRIN_POPOVER_POPOVER_CANVAS_H_
#define TAVRIN_POPOVER_POPOVER_CANVAS_H_

#include <cstdint>
#include <string_view>

#include "popover/gdiplus_owners.h"

// GDI+ drawing for the native popover. Every brush, pen and path is made for
// one call and released before it returns; a call whose object cannot be
// made draws nothing.

// The font family |name|, else the generic sans-serif family; null when
// neither exists (the generic one can be missing under Wine).
OwnedGpFontFamily FindFontFamily(const wchar_t* name);

// A font of |size| pixels and |style| (Gdiplus::FontStyle) from |family|;
// without the family, or when it gives no font, from the generic sans-serif
// family, and when that fails too, from GDI's own choice for a plain face.
// Null only when GDI+ has no font at all. Looking a family up is slow, so it
// is looked up once for the fonts of a drawing.
OwnedGpFont CreatePopoverFont(const Gdiplus::GpFontFamily* family, float size, int style);

// Adds a closed rounded rectangle to |path|: four arcs of diameter
// min(2 * radius, width, height), or a plain rectangle when that is at most
// one pixel.
void AddRoundedRectPath(Gdiplus::GpPath* path, const Gdiplus::RectF& rect, float radius);

// The generic typographic format without wrapping or clipping, ending a text
// that is too long with an ellipsis.
OwnedGpStringFormat CreateLineFormat();
// A plain format that centres the text both ways.
OwnedGpStringFormat CreateCentredFormat();

class PopoverCanvas {
 public:
  // Draws with |graphics|, which the caller owns.
  explicit PopoverCanvas(Gdiplus::GpGraphics* graphics) : graphics_(graphics) {}

  void FillRoundedRect(const Gdiplus::RectF& rect, float radius, uint32_t argb);
  void OutlineRoundedRect(const Gdiplus::RectF& rect, float radius, uint32_t argb, float width);
  void FillEllipse(const Gdiplus::RectF& rect, uint32_t argb);
  void DrawLine(float x1, float y1, float x2, float y2, uint32_t argb, float width,
                bool round_caps);
  // The width of |text| in one line; 0 for an empty text, a missing font or
  // a failed measure.
  float MeasureWidth(std::wstring_view text, const Gdiplus::GpFont* font,
                     const Gdiplus::GpStringFormat* format);
  // Draws nothing for an empty text or a missing font.
  void DrawText(std::wstring_view text, const Gdiplus::GpFont* font, const Gdiplus::RectF& box,
                const Gdiplus::GpStringFormat* format, uint32_t argb);

 private:
  Gdiplus::GpGraphics* graphics_;
};

#endif  // TAVRIN_POPOVER_POPOVER_CANVAS_H_
