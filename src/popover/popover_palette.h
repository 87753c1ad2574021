#ifndef TAVRIN_POPOVER_POPOVER_PALETTE_H_
#define TAVRIN_POPOVER_POPOVER_PALETTE_H_

#include <cstdint>

// The native popover's colours, as ARGB.
struct PopoverPalette {
  uint32_t cardFill;
  uint32_t cardBorder;
  uint32_t text;           // title, row values, status line, button label
  uint32_t secondaryText;  // row labels, detail
  uint32_t closeHovered;
  uint32_t closeCross;
  uint32_t actionButton;
  uint32_t actionButtonHovered;
  uint32_t separator;
  uint32_t scrollThumb;
  // Black at these alphas, for the shadow rings 1 to 4 (index 0 is ring 1).
  uint32_t shadowRing[4];
};

const PopoverPalette& PaletteFor(bool dark);

// The status dot: green for a trusted page, amber otherwise.
uint32_t StatusDotColor(bool secure);

#endif  // TAVRIN_POPOVER_POPOVER_PALETTE_H_
