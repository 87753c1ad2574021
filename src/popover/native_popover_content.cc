// What the native popover shows for "downloads" and "site-info".

#include "browser/tavrin_handler.h"

PopoverContent TavrinHandler::BuildNativePopoverContent(const std::string& /*kind*/,
                                                        bool /*english*/, bool dark) {
  // The panels' content comes with the native popover.
  PopoverContent content;
  content.dark = dark;
  return content;
}
