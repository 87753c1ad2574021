/*
 * Turns the popover's DIP layout into pixels for a window size and DPI, scaling each DIP constant
 * on its own so that sums round term by term. The functions keep no state: they place the card and
 * its buttons, hit-test the rounded card, size the list, its thumb and wheel steps, and give the
 * frames of the opening animation.
 */
#include "popover/popover_geometry.h"

#include <windows.h>

#include <algorithm>
#include <cmath>

// MulDiv rounds to the nearest pixel, so 5 DIP at 144 DPI gives 8.
int ScaleDip(int dip, int dpi) { return MulDiv(dip, dpi, 96); }

PixelRect CardRect(int width, int height, int dpi) {
  return {ScaleDip(5, dpi), ScaleDip(5, dpi), width - ScaleDip(5, dpi), height - ScaleDip(7, dpi)};
}

int CardRadius(bool action_mode, int dpi) { return ScaleDip(action_mode ? 29 : 30, dpi); }

PixelRect CloseButtonRect(int width, int dpi) {
  // A 30 DIP square, 18 DIP from the right edge and 15 DIP from the top.
  return {width - ScaleDip(18, dpi) - ScaleDip(30, dpi), ScaleDip(15, dpi),
          width - ScaleDip(18, dpi), ScaleDip(45, dpi)};
}

PixelRect ActionButtonRect(int width, int dpi) {
  // It is 90 DIP wide and ends 8 DIP before the close button.
  return {width - ScaleDip(18, dpi) - ScaleDip(30, dpi) - ScaleDip(98, dpi), ScaleDip(15, dpi),
          width - ScaleDip(18, dpi) - ScaleDip(30, dpi) - ScaleDip(8, dpi), ScaleDip(45, dpi)};
}

bool IsInsideCard(int x, int y, int width, int height, int dpi, bool action_mode) {
  const PixelRect card = CardRect(width, height, dpi);
  if (!card.Contains(x, y)) return false;
  const int r = CardRadius(action_mode, dpi);
  // The nearest point of the card shrunk by the radius; the corners are
  // quarter circles around the shrunk card's corners.
  const int cx = std::clamp(x, card.left + r, std::max(card.left + r, card.right - r));
  const int cy = std::clamp(y, card.top + r, std::max(card.top + r, card.bottom - r));
  const int64_t dx = x - cx;
  const int64_t dy = y - cy;
  // Along the straight edges one of dx and dy is 0 and the other is at most r, so Contains alone
  // decides there. The squares are taken in 64 bits.
  return dx * dx + dy * dy <= int64_t{r} * r;
}

ListMetrics MeasureList(int height, int dpi, size_t rows) {
  ListMetrics list;
  list.top = ScaleDip(88, dpi);
  list.visibleHeight = std::max(0, height - ScaleDip(88, dpi) - ScaleDip(17, dpi));
  list.contentHeight = ScaleDip(38, dpi) + ScaleDip(34, dpi) * static_cast<int>(rows);
  list.maxScroll = std::max(0, list.contentHeight - list.visibleHeight);
  return list;
}

ScrollThumb PlaceScrollThumb(const ListMetrics& list, int scroll, int dpi) {
  ScrollThumb thumb;
  if (list.maxScroll <= 0 || list.contentHeight <= 0) return thumb;
  const float visible = static_cast<float>(list.visibleHeight);
  thumb.height =
      std::max(visible * visible / list.contentHeight, static_cast<float>(ScaleDip(42, dpi)));
  if (visible < thumb.height) return thumb;
  thumb.shown = true;
  // The top moves linearly from list.top at scroll 0 to list.top + visible - height at maxScroll.
  thumb.top = list.top + (visible - thumb.height) * static_cast<float>(scroll) / list.maxScroll;
  return thumb;
}

int ScrollAfterWheel(int scroll, int max_scroll, int wheel_delta, int dpi) {
  const int delta = MulDiv(wheel_delta, ScaleDip(42, dpi), 120);
  // A positive delta, away from the user, lowers the offset; -120 at 96 DPI turns 0 into 42.
  return std::clamp(scroll - delta, 0, std::max(0, max_scroll));
}

AnimationFrame OpenAnimationFrame(uint64_t elapsed_ms, int dpi) {
  const double t = std::min(1.0, static_cast<double>(elapsed_ms) / kOpenAnimationMs);
  const double eased = 1.0 - std::pow(1.0 - t, 3.0);
  AnimationFrame frame;
  // std::lround rounds halves away from zero.
  frame.offset = static_cast<int>(std::lround((1.0 - eased) * ScaleDip(7, dpi)));
  frame.alpha = static_cast<int>(std::lround(eased * 255.0));
  frame.done = t >= 1.0;
  return frame;
}
