#ifndef TAVRIN_POPOVER_POPOVER_PAGE_PIECES_H_
#define TAVRIN_POPOVER_POPOVER_PAGE_PIECES_H_

#include <string>
#include <string_view>
#include <vector>

#include "popover/popover_page.h"

// One page's own pieces, which BuildPopoverPage puts into the shell that all
// pages share.
struct PopoverPagePieces {
  std::string_view style;
  // The page's one <section class='surface'> with its content.
  std::string section;
  // Runs after the shared helpers (tavrinSend, tavrinReveal).
  std::string script;
};

PopoverPagePieces BuildAddressSuggestionsPage(const PopoverPageInputs& inputs);
PopoverPagePieces BuildDeviceChooserPage(const PopoverPageInputs& inputs);
PopoverPagePieces BuildCredentialSavePage(const PopoverPageInputs& inputs);
PopoverPagePieces BuildAiPage(const PopoverPageInputs& inputs);

// Appends to |html| the device chooser's group of the |devices| of |kind|, in
// list order, as radio inputs named |input_name| under |label| and |glyph|;
// nothing when no device is of that kind.
void BuildDeviceChoicesHtml(std::string& html, const std::vector<AddressSuggestion>& devices,
                            std::string_view kind, std::string_view input_name,
                            std::string_view label, std::string_view glyph, bool english);

// An outside value shown to the user in an attribute (a title): escaped, its
// direction controls replaced by U+FFFD so that it shows in the order it is
// stored. Values that go back to the program (a token, a device id) are only
// escaped.
std::string OutsideAttribute(std::string_view value);

// The same value as text, isolated from its neighbours in a <bdi>: with the
// direction of its own first strong character, or |direction| ("ltr" for an
// origin, whose scheme comes first).
std::string OutsideText(std::string_view value, std::string_view direction = {});

// The English or the Turkish text.
inline std::string_view PageText(bool english, std::string_view en, std::string_view tr) {
  return english ? en : tr;
}

#endif  // TAVRIN_POPOVER_POPOVER_PAGE_PIECES_H_
