// The address suggestions under the address field: one row per suggestion,
// highlighted by the interface page and chosen with the pointer.

#include <string>

#include "popover/pages/address_suggestions_css.h"
#include "popover/pages/address_suggestions_js.h"
#include "popover/popover_page_pieces.h"

// Builds the listbox markup with one button per suggestion. Each outside-supplied field passes
// through OutsideText before it is inserted, and the result comes back together with the page's
// fixed style and script.
PopoverPagePieces BuildAddressSuggestionsPage(const PopoverPageInputs& inputs) {
  std::string section = "<section class='surface' role='listbox' aria-label='";
  // The accessible label is in English or Turkish depending on inputs.english.
  section += PageText(inputs.english, "Address suggestions", "Adres önerileri");
  section += "'>";
  // data-index is the suggestion's zero-based position in inputs.suggestions, so a row can be
  // matched to its entry.
  size_t index = 0;
  // inputs.suggestions is dereferenced without a check, so callers must supply a list, which may
  // be empty.
  for (const AddressSuggestion& suggestion : *inputs.suggestions) {
    section += "<button class='suggestion' type='button' role='option' data-index='";
    section += std::to_string(index++);
    section += "'><span class='icon'>";
    section += OutsideText(suggestion.icon);
    section += "</span><span class='copy'><strong>";
    section += OutsideText(suggestion.title);
    section += "</strong><small>";
    section += OutsideText(suggestion.url);
    section += "</small></span><span class='kind'>";
    section += OutsideText(suggestion.kind);
    section += "</span></button>";
  }
  section += "</section>";
  return {kAddressSuggestionsStyle, std::move(section), std::string(kAddressSuggestionsScript)};
}
