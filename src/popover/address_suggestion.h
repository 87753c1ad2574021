#ifndef TAVRIN_POPOVER_ADDRESS_SUGGESTION_H_
#define TAVRIN_POPOVER_ADDRESS_SUGGESTION_H_

#include <string>

// One entry of a list popover: an address suggestion, or a capture device
// offered by the device chooser. UTF-8.
struct AddressSuggestion {
  std::string title;
  std::string url;
  std::string kind;
  std::string icon;
};

#endif  // TAVRIN_POPOVER_ADDRESS_SUGGESTION_H_
