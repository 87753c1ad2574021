/*
 * Draws the popover into a pixel buffer owned by the caller, using GDI+. RenderPopover wraps the
 * buffer in a bitmap, opens an antialiased graphics context and hands it to a short-lived Painter.
 * The Painter fills the shadow rings and the card, then draws the title and close button, then
 * either the action button or the scrolling list. It reads the content and the chosen palette, and
 * writes the maximum scroll and the clamped offset back into the caller's draw state.
 */
#include "popover/popover_render.h"

#include <algorithm>
#include <cstring>

#include "popover/popover_canvas.h"
#include "popover/popover_geometry.h"
#include "popover/popover_palette.h"

namespace gp = Gdiplus::DllExports;
using Gdiplus::Ok;
using Gdiplus::RectF;

namespace {

constexpr wchar_t kFontFamily[] = L"Segoe UI";

struct Fonts {
  OwnedGpFont title;
  OwnedGpFont body;
  OwnedGpFont small;
  OwnedGpFont smallBold;
};

// Sizes scale by dpi/96: at 144 dpi the title's 14 becomes 21 and the small fonts' 11 becomes
// 16.5. All four fonts share one family lookup.
Fonts CreateFonts(int dpi) {
  const float scale = dpi / 96.0f;
  const OwnedGpFontFamily family = FindFontFamily(kFontFamily);
  return {CreatePopoverFont(family.get(), 14 * scale, Gdiplus::FontStyleBold),
          CreatePopoverFont(family.get(), 12 * scale, Gdiplus::FontStyleRegular),
          CreatePopoverFont(family.get(), 11 * scale, Gdiplus::FontStyleRegular),
          CreatePopoverFont(family.get(), 11 * scale, Gdiplus::FontStyleBold)};
}

// Returns null when GDI+ gives no context, and the caller then draws nothing. Source-over
// compositing blends each translucent shape onto what is already drawn, which is how the
// overlapping shadow rings build up.
OwnedGpGraphics CreateGraphics(Gdiplus::GpBitmap* bitmap) {
  Gdiplus::GpGraphics* graphics = nullptr;
  if (gp::GdipGetImageGraphicsContext(bitmap, &graphics) != Ok) return nullptr;
  gp::GdipSetSmoothingMode(graphics, Gdiplus::SmoothingModeAntiAlias);
  gp::GdipSetTextRenderingHint(graphics, Gdiplus::TextRenderingHintAntiAliasGridFit);
  gp::GdipSetCompositingMode(graphics, Gdiplus::CompositingModeSourceOver);
  gp::GdipSetPixelOffsetMode(graphics, Gdiplus::PixelOffsetModeHalf);
  return OwnedGpGraphics(graphics);
}

RectF Box(const PixelRect& rect) {
  return RectF(static_cast<float>(rect.left), static_cast<float>(rect.top),
               static_cast<float>(rect.Width()), static_cast<float>(rect.Height()));
}

// Keeps references to the content and the draw state, so it must not outlive the RenderPopover
// call that creates it.
class Painter {
 public:
  Painter(Gdiplus::GpGraphics* graphics, int width, int height, const PopoverContent& content,
          PopoverDrawState& state)
      : graphics_(graphics),
        canvas_(graphics),
        w_(width),
        h_(height),
        content_(content),
        state_(state),
        palette_(PaletteFor(content.dark)),
        line_(CreateLineFormat()),
        fonts_(CreateFonts(state.dpi)) {}

  void Paint() {
    // The card sits 5 DIP in from the left, top and right, and 7 DIP up from the bottom, the extra
    // room holding the shadow that hangs 2 DIP lower.
    const float card_x = s(5);
    const float card_y = s(5);
    const float card_w = w_ - 2 * s(5);
    const float card_h = h_ - s(5) - s(7);
    const float r = static_cast<float>(CardRadius(content_.actionMode, state_.dpi));
    // The rings of the shadow, outermost first, lie 2 DIP lower than the card.
    // The opaque card covers their middle, which is left out: filling is
    // slow in proportion to the area under some GDI+ implementations.
    const int inset = static_cast<int>(r) + ScaleDip(5, state_.dpi);
    // The exclusion is applied only when the inset rectangle is non-empty; a smaller window fills
    // the rings whole.
    if (w_ > 2 * inset && h_ > 2 * inset) {
      gp::GdipSetClipRectI(graphics_, inset, inset, w_ - 2 * inset, h_ - 2 * inset,
                           Gdiplus::CombineModeExclude);
    }
    // Ring k reaches s(k)/4 beyond every side and has its radius grown by s(k). At 96 dpi, ring 4
    // is 1 px larger all round with radius r + 4. Rings are drawn largest first and overlap, so
    // the shadow darkens toward the card.
    for (int k = 4; k >= 1; --k) {
      const float grow = s(k) / 4.0f;
      canvas_.FillRoundedRect(
          RectF(card_x - grow, s(2) + card_y - grow, card_w + s(k) / 2.0f, card_h + s(k) / 2.0f),
          r + s(k), palette_.shadowRing[k - 1]);
    }
    // The clip must be cleared before the card is filled, or the card's middle would be cut out
    // too.
    gp::GdipResetClip(graphics_);
    const RectF card(card_x, card_y, card_w, card_h);
    canvas_.FillRoundedRect(card, r, palette_.cardFill);
    canvas_.OutlineRoundedRect(card, r, palette_.cardBorder, s(1));

    // The title box ends 92 DIP short of the right margin, keeping clear of the top-right corner.
    Text(content_.title, fonts_.title, RectF(s(20), s(19), w_ - s(20) - s(20) - s(92), s(25)),
         palette_.text);
    PaintCloseButton();
    if (content_.actionMode) {
      PaintActionMode();
    } else {
      PaintListMode();
    }
  }

 private:
  // Converts DIP to pixels at the state's dpi through ScaleDip, returned as a float for GDI+.
  float s(int dip) const { return static_cast<float>(ScaleDip(dip, state_.dpi)); }

  void Text(const std::wstring& text, const OwnedGpFont& font, const RectF& box, uint32_t argb,
            const Gdiplus::GpStringFormat* format = nullptr) {
    canvas_.DrawText(text, font.get(), box, format ? format : line_.get(), argb);
  }

  // |text| in |box|, the end of its first |end_kept| units in sight (none:
  // cut at its end like any text).
  void TextKeepingEnd(const std::wstring& text, size_t end_kept, const OwnedGpFont& font,
                      const RectF& box, uint32_t argb) {
    // Zero means no end must stay visible, so the text is drawn plainly and cut off by the box.
    if (end_kept == 0) {
      Text(text, font, box, argb);
      return;
    }
    // ElideKeepingEnd asks this predicate which shortened forms fit. The predicate measures with
    // the same one-line format used to draw, so what fits is what shows.
    const auto fits = [&](std::wstring_view shown) {
      return canvas_.MeasureWidth(shown, font.get(), line_.get()) <= box.Width;
    };
    Text(ElideKeepingEnd(text, end_kept, fits), font, box, argb);
  }

  void PaintCloseButton() {
    const RectF box = Box(CloseButtonRect(w_, state_.dpi));
    if (state_.closeHovered) canvas_.FillRoundedRect(box, s(11), palette_.closeHovered);
    const float cx = box.X + box.Width / 2;
    const float cy = box.Y + box.Height / 2;
    const float arm = s(4);
    // The stroke scales with dpi but is not rounded like s(): 1.7 px at 96 dpi and 2.55 px at 144.
    const float width = 1.7f * state_.dpi / 96.0f;
    canvas_.DrawLine(cx - arm, cy - arm, cx + arm, cy + arm, palette_.closeCross, width, true);
    canvas_.DrawLine(cx + arm, cy - arm, cx - arm, cy + arm, palette_.closeCross, width, true);
  }

  void PaintActionMode() {
    const RectF button = Box(ActionButtonRect(w_, state_.dpi));
    canvas_.FillRoundedRect(
        button, s(11), state_.actionHovered ? palette_.actionButtonHovered : palette_.actionButton);
    OwnedGpStringFormat centred = CreateCentredFormat();
    Text(content_.accentText, fonts_.smallBold, button, palette_.text, centred.get());
    Text(content_.detail, fonts_.body, RectF(s(20), s(68), w_ - s(20) - s(20), s(23)),
         palette_.secondaryText);
    // The action layout has no list, so the state reports no scroll, whatever values it came in
    // with.
    state_.maxScroll = 0;
    state_.scrollOffset = 0;
  }

  void PaintListMode() {
    // The dot is 8 DIP across and sits 4 DIP below the top of the status line.
    canvas_.FillEllipse(RectF(s(20), s(57) + s(4), s(8), s(8)), StatusDotColor(content_.secure));
    Text(content_.accentText, fonts_.smallBold,
         RectF(s(20) + s(15), s(57), w_ - s(20) - s(20) - s(15), s(21)), palette_.text);

    const ListMetrics list = MeasureList(h_, state_.dpi, content_.items.size());
    state_.maxScroll = list.maxScroll;
    // std::clamp needs list.maxScroll to be at least 0. An offset carried over from earlier, such
    // as 100000, is pulled back to maxScroll here.
    state_.scrollOffset = std::clamp(state_.scrollOffset, 0, list.maxScroll);
    PaintRows(list);

    // The thumb is placed after clamping, so it matches the offset the rows were drawn with.
    const ScrollThumb thumb = PlaceScrollThumb(list, state_.scrollOffset, state_.dpi);
    if (thumb.shown) {
      canvas_.FillRoundedRect(RectF(w_ - s(10), thumb.top, s(4), thumb.height), s(2),
                              palette_.scrollThumb);
    }
  }

  // The rows and the address under them, clipped to the list area and moved
  // up by the scroll offset.
  void PaintRows(const ListMetrics& list) {
    // The current clip is saved into a region and restored at the end. If the region cannot be
    // created, no rows or detail are drawn.
    Gdiplus::GpRegion* saved = nullptr;
    if (gp::GdipCreateRegion(&saved) != Ok) return;
    OwnedGpRegion saved_clip(saved);
    gp::GdipGetClip(graphics_, saved);
    gp::GdipSetClipRectI(graphics_, ScaleDip(16, state_.dpi), list.top,
                         w_ - ScaleDip(34, state_.dpi), list.visibleHeight,
                         Gdiplus::CombineModeReplace);
    // The shift is prepended, so it applies to the row coordinates drawn below: a row laid out at
    // y appears at y - scrollOffset.
    gp::GdipTranslateWorldTransform(graphics_, 0, -static_cast<float>(state_.scrollOffset),
                                    Gdiplus::MatrixOrderPrepend);

    // Rows start 88 DIP down and each takes 34 DIP. The separator lies 1 DIP above the next row's
    // top, after y has advanced.
    float y = s(88);
    for (const PopoverItem& item : content_.items) {
      Text(item.label, fonts_.small, RectF(s(20) + s(3), y + s(8), s(96), s(18)),
           palette_.secondaryText);
      TextKeepingEnd(item.value, item.endKept, fonts_.smallBold,
                     RectF(s(20) + s(111), y + s(8), w_ - s(20) - s(20) - s(116), s(18)),
                     palette_.text);
      y += s(34);
      canvas_.DrawLine(s(20) + s(3), y - s(1), w_ - s(20) - s(3), y - s(1), palette_.separator,
                       s(1), false);
    }
    // The detail is laid out after the last row, so it scrolls and clips together with the rows.
    TextKeepingEnd(content_.detail, content_.detailEndKept, fonts_.small,
                   RectF(s(20) + s(3), y + s(10), w_ - s(20) - s(20) - s(6), s(20)),
                   palette_.secondaryText);

    // Resetting to identity matches what CreateGraphics left, and the clip saved above is then put
    // back.
    gp::GdipResetWorldTransform(graphics_);
    gp::GdipSetClipRegion(graphics_, saved, Gdiplus::CombineModeReplace);
  }

  Gdiplus::GpGraphics* graphics_;
  PopoverCanvas canvas_;
  const int w_;
  const int h_;
  // The content is only read, while the state receives maxScroll and the clamped scrollOffset.
  const PopoverContent& content_;
  PopoverDrawState& state_;
  const PopoverPalette& palette_;
  // The one-line format used for every text that has no format of its own, and for measuring.
  const OwnedGpStringFormat line_;
  const Fonts fonts_;
};

}  // namespace

void RenderPopover(uint32_t* pixels, int width, int height, const PopoverContent& content,
                   PopoverDrawState& state) {
  if (!pixels || width < 1 || height < 1) return;
  // Zeroed pixels are fully transparent, so anything the painter leaves untouched, such as the
  // window corners outside the card, shows through.
  std::memset(pixels, 0, static_cast<size_t>(width) * static_cast<size_t>(height) * 4);
  Gdiplus::GpBitmap* bitmap = nullptr;
  // The bitmap draws straight into the caller's buffer with a stride of width × 4 bytes, so the
  // buffer must hold width × height pixels.
  if (gp::GdipCreateBitmapFromScan0(width, height, width * 4, PixelFormat32bppPARGB,
                                    reinterpret_cast<BYTE*>(pixels), &bitmap) != Ok) {
    return;
  }
  const OwnedGpBitmap owned_bitmap(bitmap);
  // Declared after the bitmap, so the graphics context is destroyed before the bitmap it draws on.
  const OwnedGpGraphics graphics = CreateGraphics(bitmap);
  if (!graphics) return;
  Painter(graphics.get(), width, height, content, state).Paint();
}
