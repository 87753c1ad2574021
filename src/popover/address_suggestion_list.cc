/*
 * Turns a CEF list from a popover request into address suggestions. Only dictionary entries among
 * the first kMaxAddressSuggestions positions are read, and only those whose four string fields
 * fall within their byte-length limits are kept, in their original order.
 */
#include "popover/address_suggestion_list.h"

#include <algorithm>

#include "common/json_util.h"

namespace {

bool LengthWithin(const std::string& text, size_t min, size_t max) {
  return text.size() >= min && text.size() <= max;
}

}  // namespace

std::vector<AddressSuggestion> ReadAddressSuggestions(CefRefPtr<CefListValue> list) {
  std::vector<AddressSuggestion> suggestions;
  if (!list) return suggestions;
  // The cap applies to positions examined, not to entries kept, so a skipped entry shrinks the
  // result instead of letting an eighth entry in.
  const size_t examined = std::min(list->GetSize(), kMaxAddressSuggestions);
  for (size_t index = 0; index < examined; ++index) {
    if (list->GetType(index) != VTYPE_DICTIONARY) continue;
    CefRefPtr<CefDictionaryValue> entry = list->GetDictionary(index);
    AddressSuggestion suggestion{GetDictString(entry, "title"), GetDictString(entry, "url"),
                                 GetDictString(entry, "kind"), GetDictString(entry, "icon")};
    // The lengths are UTF-8 byte counts. Title and URL must be non-empty, while kind and icon may
    // be empty.
    if (LengthWithin(suggestion.title, 1, 1024) && LengthWithin(suggestion.url, 1, 4096) &&
        LengthWithin(suggestion.kind, 0, 256) && LengthWithin(suggestion.icon, 0, 32)) {
      suggestions.push_back(std::move(suggestion));
    }
  }
  return suggestions;
}
