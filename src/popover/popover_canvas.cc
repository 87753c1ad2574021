/*
 * Makes the GDI+ objects the native popover draws with through the flat API, each handed to an
 * owner that releases it. Fonts fall back from a named family to the generic sans-serif family to
 * the font GDI picks for a face-less request. PopoverCanvas makes a brush, pen or path per call on
 * its given graphics and draws nothing when one cannot be made; fill and outline share
 * AddRoundedRectPath's shape.
 */
#include "popover/popover_canvas.h"

#include <algorithm>
#include <climits>
#include <cmath>

#include "popover/scoped_gdi.h"

namespace gp = Gdiplus::DllExports;
using Gdiplus::Ok;

namespace {

// Null for a null family or a failed create; the size is in pixels (UnitPixel).
OwnedGpFont FontFromFamily(const Gdiplus::GpFontFamily* family, float size, int style) {
  Gdiplus::GpFont* font = nullptr;
  if (!family || gp::GdipCreateFont(family, size, style, Gdiplus::UnitPixel, &font) != Ok) {
    return nullptr;
  }
  return OwnedGpFont(font);
}

OwnedGpFontFamily FamilyByName(const wchar_t* name) {
  Gdiplus::GpFontFamily* family = nullptr;
  if (gp::GdipCreateFontFamilyFromName(name, nullptr, &family) != Ok) return nullptr;
  return OwnedGpFontFamily(family);
}

OwnedGpFontFamily GenericSansSerif() {
  Gdiplus::GpFontFamily* family = nullptr;
  if (gp::GdipGetGenericFontFamilySansSerif(&family) != Ok) return nullptr;
  return OwnedGpFontFamily(family);
}

// GDI maps a face-less request to some font it has, whatever is installed.
OwnedGpFont FontFromGdi(float size, int style) {
  // The memory DC only gives GDI+ a context to turn the LOGFONT into a font.
  ScopedMemoryDc dc(CreateCompatibleDC(nullptr));
  if (!dc.Get()) return nullptr;
  LOGFONTW request{};
  // A negative height asks for the character height: 13.6 rounds to 14 and gives -14, and a size
  // under 0.5 still asks for 1 pixel.
  request.lfHeight = -std::max(1L, std::lround(size));
  request.lfWeight = (style & Gdiplus::FontStyleBold) ? FW_BOLD : FW_NORMAL;
  request.lfItalic = (style & Gdiplus::FontStyleItalic) ? TRUE : FALSE;
  request.lfCharSet = DEFAULT_CHARSET;
  request.lfQuality = ANTIALIASED_QUALITY;
  Gdiplus::GpFont* font = nullptr;
  if (gp::GdipCreateFontFromLogfontW(dc.Get(), &request, &font) != Ok) return nullptr;
  return OwnedGpFont(font);
}

OwnedGpBrush CreateBrush(uint32_t argb) {
  Gdiplus::GpSolidFill* brush = nullptr;
  if (gp::GdipCreateSolidFill(argb, &brush) != Ok) return nullptr;
  return OwnedGpBrush(brush);
}

OwnedGpPen CreatePen(uint32_t argb, float width) {
  Gdiplus::GpPen* pen = nullptr;
  if (gp::GdipCreatePen1(argb, width, Gdiplus::UnitPixel, &pen) != Ok) return nullptr;
  return OwnedGpPen(pen);
}

OwnedGpPath CreateRoundedRectPath(const Gdiplus::RectF& rect, float radius) {
  Gdiplus::GpPath* path = nullptr;
  if (gp::GdipCreatePath(Gdiplus::FillModeAlternate, &path) != Ok) return nullptr;
  // Owned before filling so it is released on every return.
  OwnedGpPath owned(path);
  AddRoundedRectPath(owned.get(), rect, radius);
  return owned;
}

}  // namespace

OwnedGpFontFamily FindFontFamily(const wchar_t* name) {
  if (OwnedGpFontFamily named = FamilyByName(name)) return named;
  return GenericSansSerif();
}

OwnedGpFont CreatePopoverFont(const Gdiplus::GpFontFamily* family, float size, int style) {
  if (OwnedGpFont font = FontFromFamily(family, size, style)) return font;
  if (OwnedGpFontFamily generic = GenericSansSerif()) {
    if (OwnedGpFont font = FontFromFamily(generic.get(), size, style)) return font;
  }
  return FontFromGdi(size, style);
}

void AddRoundedRectPath(Gdiplus::GpPath* path, const Gdiplus::RectF& rect, float radius) {
  // For radius 8 on a 100 by 12 box d = min(16, 100, 12) = 12, so the ends are half circles;
  // radius 0.4 gives 0.8 and a plain rectangle.
  const float d = std::min({2.0f * radius, rect.Width, rect.Height});
  if (d <= 1.0f) {
    gp::GdipAddPathRectangle(path, rect.X, rect.Y, rect.Width, rect.Height);
    return;
  }
  // The top-left corners of the arc boxes on the far sides, one diameter in from the right and
  // bottom edges.
  const float right = rect.X + rect.Width - d;
  const float bottom = rect.Y + rect.Height - d;
  // Arcs run clockwise from the top-left corner, starting at 180, 270, 0 and 90 degrees; GDI+
  // joins them with straight edges and closing adds the last one.
  gp::GdipAddPathArc(path, rect.X, rect.Y, d, d, 180, 90);
  gp::GdipAddPathArc(path, right, rect.Y, d, d, 270, 90);
  gp::GdipAddPathArc(path, right, bottom, d, d, 0, 90);
  gp::GdipAddPathArc(path, rect.X, bottom, d, d, 90, 90);
  gp::GdipClosePathFigure(path);
}

OwnedGpStringFormat CreateLineFormat() {
  // The generic format is GDI+'s own; only the copy is ours.
  Gdiplus::GpStringFormat* generic = nullptr;
  Gdiplus::GpStringFormat* format = nullptr;
  // Changes below go to the clone only, leaving GDI+'s shared generic format as it was.
  if (gp::GdipStringFormatGetGenericTypographic(&generic) != Ok ||
      gp::GdipCloneStringFormat(generic, &format) != Ok) {
    return nullptr;
  }
  OwnedGpStringFormat owned(format);
  INT flags = 0;
  // Existing flags are kept: NoWrap keeps text on one line and NoClip lets glyphs spill past the
  // box.
  gp::GdipGetStringFormatFlags(format, &flags);
  gp::GdipSetStringFormatFlags(
      format, flags | Gdiplus::StringFormatFlagsNoWrap | Gdiplus::StringFormatFlagsNoClip);
  gp::GdipSetStringFormatTrimming(format, Gdiplus::StringTrimmingEllipsisCharacter);
  return owned;
}

OwnedGpStringFormat CreateCentredFormat() {
  Gdiplus::GpStringFormat* format = nullptr;
  if (gp::GdipCreateStringFormat(0, LANG_NEUTRAL, &format) != Ok) return nullptr;
  gp::GdipSetStringFormatAlign(format, Gdiplus::StringAlignmentCenter);
  gp::GdipSetStringFormatLineAlign(format, Gdiplus::StringAlignmentCenter);
  return OwnedGpStringFormat(format);
}

void PopoverCanvas::FillRoundedRect(const Gdiplus::RectF& rect, float radius, uint32_t argb) {
  OwnedGpPath path = CreateRoundedRectPath(rect, radius);
  OwnedGpBrush brush = CreateBrush(argb);
  // Both are made before either is checked and both are released on return, drawn or not.
  if (path && brush) gp::GdipFillPath(graphics_, brush.get(), path.get());
}

void PopoverCanvas::OutlineRoundedRect(const Gdiplus::RectF& rect, float radius, uint32_t argb,
                                       float width) {
  OwnedGpPath path = CreateRoundedRectPath(rect, radius);
  OwnedGpPen pen = CreatePen(argb, width);
  if (path && pen) gp::GdipDrawPath(graphics_, pen.get(), path.get());
}

void PopoverCanvas::FillEllipse(const Gdiplus::RectF& rect, uint32_t argb) {
  if (OwnedGpBrush brush = CreateBrush(argb)) {
    gp::GdipFillEllipse(graphics_, brush.get(), rect.X, rect.Y, rect.Width, rect.Height);
  }
}

void PopoverCanvas::DrawLine(float x1, float y1, float x2, float y2, uint32_t argb, float width,
                             bool round_caps) {
  OwnedGpPen pen = CreatePen(argb, width);
  if (!pen) return;
  // Without this GDI+'s default flat caps end the line exactly at its end points.
  if (round_caps) {
    gp::GdipSetPenStartCap(pen.get(), Gdiplus::LineCapRound);
    gp::GdipSetPenEndCap(pen.get(), Gdiplus::LineCapRound);
  }
  gp::GdipDrawLine(graphics_, pen.get(), x1, y1, x2, y2);
}

float PopoverCanvas::MeasureWidth(std::wstring_view text, const Gdiplus::GpFont* font,
                                  const Gdiplus::GpStringFormat* format) {
  // The INT_MAX limit keeps the cast to INT exact; a longer text measures as 0.
  if (text.empty() || !font || text.size() > INT_MAX) return 0;
  // A box 1e6 pixels each way is wide enough that the bounds give the whole line's width.
  const Gdiplus::RectF unbounded(0, 0, 1e6f, 1e6f);
  Gdiplus::RectF bounds;
  if (gp::GdipMeasureString(graphics_, text.data(), static_cast<INT>(text.size()), font, &unbounded,
                            format, &bounds, nullptr, nullptr) != Ok) {
    return 0;
  }
  return bounds.Width;
}

void PopoverCanvas::DrawText(std::wstring_view text, const Gdiplus::GpFont* font,
                             const Gdiplus::RectF& box, const Gdiplus::GpStringFormat* format,
                             uint32_t argb) {
  if (text.empty() || !font || text.size() > INT_MAX) return;
  if (OwnedGpBrush brush = CreateBrush(argb)) {
    // Laid out in |box| by |format|; with CreateLineFormat the text stays on one line and ends in
    // an ellipsis when it does not fit.
    gp::GdipDrawString(graphics_, text.data(), static_cast<INT>(text.size()), font, &box, format,
                       brush.get());
  }
}
