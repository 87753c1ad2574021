/*
 * Classifies popover kind strings by exact comparison: which kinds are toolbar popovers, which are
 * drawn natively, and the corner size and focus behaviour each kind gets.
 */
#include "popover/popover_kinds.h"

#include <algorithm>
#include <iterator>

namespace {

constexpr std::string_view kKinds[] = {
    "ai", "address-suggestions", "credential-save", "device-chooser", "downloads", "site-info",
};

// The assistant's page has a 34 px corner radius, the others 28 px.
constexpr int kAssistantCornerSize = 68;
// Both sizes are ellipse diameters, twice the page's corner radius.
constexpr int kCornerSize = 56;

}  // namespace

bool IsToolbarPopoverKind(std::string_view kind) {
  return std::find(std::begin(kKinds), std::end(kKinds), kind) != std::end(kKinds);
}

bool IsNativePopoverKind(std::string_view kind) {
  return kind == "downloads" || kind == "site-info";
}

// Any kind but "ai", known or not, gets 56.
int PopoverCornerSize(std::string_view kind) {
  return kind == "ai" ? kAssistantCornerSize : kCornerSize;
}

bool IsPopoverFocusable(std::string_view kind) { return kind != "address-suggestions"; }

bool PopoverTakesFocus(std::string_view kind) {
  return kind != "address-suggestions" && kind != "credential-save";
}
