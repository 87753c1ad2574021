#ifndef TAVRIN_POPOVER_POPOVER_RENDER_H_
#define TAVRIN_POPOVER_POPOVER_RENDER_H_

#include <cstdint>

#include "popover/popover_content.h"

// What the drawing depends on besides the content.
struct PopoverDrawState {
  int dpi = 96;
  bool closeHovered = false;
  bool actionHovered = false;
  // List mode: the rows' scroll offset in pixels; the drawing clamps it to
  // 0..maxScroll and sets maxScroll (0 in action mode).
  int scrollOffset = 0;
  int maxScroll = 0;
};

// Draws |content| into |pixels|, |width| x |height| premultiplied BGRA in
// top-down rows: the shadowed rounded card, its title and close button, and
// either the action button with the detail line or the status line with the
// scrolling rows. Needs GDI+ started; draws nothing below 1 x 1.
void RenderPopover(uint32_t* pixels, int width, int height, const PopoverContent& content,
                   PopoverDrawState& state);

#endif  // TAVRIN_POPOVER_POPOVER_RENDER_H_
