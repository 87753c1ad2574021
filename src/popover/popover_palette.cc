/*
 * Holds two fixed ARGB palettes, light and dark, with PaletteFor choosing between them, plus the
 * status-dot colour. The renderer holds the palette by reference, so the palettes are
 * namespace-scope constants that live as long as the program.
 */
#include "popover/popover_palette.h"

namespace {

// The top byte is alpha. Shadow alphas rise from ring 1 to ring 4.
constexpr PopoverPalette kLight = {
    .cardFill = 0xFFFAFBFC,
    .cardBorder = 0x220F172A,
    .text = 0xFF17202B,
    .secondaryText = 0xFF687385,
    .closeHovered = 0x190F172A,
    .closeCross = 0xFF323C48,
    .actionButton = 0x140F172A,
    .actionButtonHovered = 0x1F0F172A,
    .separator = 0x180F172A,
    .scrollThumb = 0x5C5C6573,
    .shadowRing = {0x06000000, 0x08000000, 0x0A000000, 0x0C000000},
};

// The dark card has stronger shadow alphas than the light one, and white-based translucent
// overlays where light uses dark ones.
constexpr PopoverPalette kDark = {
    .cardFill = 0xFF181B20,
    .cardBorder = 0x2EFFFFFF,
    .text = 0xFFF4F6F8,
    .secondaryText = 0xFFA5ADBA,
    .closeHovered = 0x24FFFFFF,
    .closeCross = 0xFFEEF2F7,
    .actionButton = 0x19FFFFFF,
    .actionButtonHovered = 0x26FFFFFF,
    .separator = 0x1FFFFFFF,
    .scrollThumb = 0x6CAEB7C4,
    .shadowRing = {0x08000000, 0x0B000000, 0x0E000000, 0x11000000},
};

}  // namespace

// The returned reference stays valid for the whole program.
const PopoverPalette& PaletteFor(bool dark) { return dark ? kDark : kLight; }

uint32_t StatusDotColor(bool secure) { return secure ? 0xFF18A36B : 0xFFD97706; }
