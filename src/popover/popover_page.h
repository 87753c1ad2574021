#ifndef TAVRIN_POPOVER_POPOVER_PAGE_H_
#define TAVRIN_POPOVER_POPOVER_PAGE_H_

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "popover/address_suggestion.h"

// What a popover page is built from. Every string but the kind comes from
// outside the program and enters the page escaped.
struct PopoverPageInputs {
  std::string_view kind;
  bool english = false;  // otherwise every text is Turkish
  bool dark = false;
  // "credential-save" and "device-chooser": the token the page answers with.
  std::string_view token;
  // "address-suggestions": the rows; "device-chooser": the devices.
  const std::vector<AddressSuggestion>* suggestions = nullptr;
  // "ai": the local model answers, not the quick mode.
  bool aiAdvanced = false;
  // "credential-save": the offer's origin and user name; "device-chooser":
  // the request's origin and its media permission bits.
  std::string_view origin;
  std::string_view username;
  uint32_t requestedMedia = 0;
};

// The whole page of "ai", "address-suggestions", "credential-save" or
// "device-chooser", style and script inline; empty for any other kind and for
// suggestion pages without suggestions.
std::string BuildPopoverPage(const PopoverPageInputs& inputs);

#endif  // TAVRIN_POPOVER_POPOVER_PAGE_H_
