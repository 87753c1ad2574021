// The toolbar popovers: which one shows, on which surface, and the one way
// they close.

#include "browser/tavrin_handler.h"

void TavrinHandler::ShowToolbarPopover(const std::string& /*kind*/, const CefRect& /*rect*/,
                                       bool /*dark*/, const std::string& /*language*/,
                                       const std::vector<AddressSuggestion>& /*suggestions*/,
                                       const std::string& /*token*/, bool /*ai_advanced*/) {
  // The popovers open with their controller; until then none is shown.
}

void TavrinHandler::HideToolbarPopover(bool /*notify*/) {
  if (nativePopover) nativePopover->Hide();
  DropPopoverPage();
}
