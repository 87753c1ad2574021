#ifndef TAVRIN_POPOVER_ADDRESS_SUGGESTION_LIST_H_
#define TAVRIN_POPOVER_ADDRESS_SUGGESTION_LIST_H_

#include <vector>

#include "include/cef_values.h"
#include "popover/address_suggestion.h"

// The address-suggestions popover shows at most this many.
inline constexpr size_t kMaxAddressSuggestions = 7;

// The suggestions of a request's list: of its first seven entries, every
// dictionary whose "title" (1 to 1024 bytes), "url" (1 to 4096), "kind" (up to
// 256) and "icon" (up to 32) are within their limits. Any other entry is
// skipped, and no later entry takes its place.
std::vector<AddressSuggestion> ReadAddressSuggestions(CefRefPtr<CefListValue> list);

#endif  // TAVRIN_POPOVER_ADDRESS_SUGGESTION_LIST_H_
