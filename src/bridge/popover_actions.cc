// The toolbar popovers' bridge actions: the interface page opens, highlights
// and hides them; the popover page hides itself and chooses a suggestion.

#include <algorithm>
#include <string>

#include "bridge/bridge_reply.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"
#include "popover/address_suggestion_list.h"

namespace {

// Popovers are placed within this many DIP of the main window's origin.
constexpr int kMaxPopoverCoordinate = 16384;
// The highest suggestion index the page can show.
constexpr int kLastSuggestionIndex = static_cast<int>(kMaxAddressSuggestions) - 1;

// The requested bounds held to the kind's limits; the suggestions may run
// wider and are never as tall.
CefRect ClampPopoverBounds(const std::string& kind, CefRefPtr<CefDictionaryValue> fields) {
  const bool suggestions = kind == "address-suggestions";
  const int width = std::clamp(GetDictInt(fields, "width", 320), 160, suggestions ? 1100 : 480);
  const int height = std::clamp(GetDictInt(fields, "height", 100), 72, suggestions ? 420 : 520);
  const int x = std::clamp(GetDictInt(fields, "x", 0), 0, kMaxPopoverCoordinate - width);
  const int y = std::clamp(GetDictInt(fields, "y", 0), 0, kMaxPopoverCoordinate - height);
  return CefRect(x, y, width, height);
}

bool IsSuggestionIndex(int index) { return index >= 0 && index <= kLastSuggestionIndex; }

}  // namespace

void TavrinHandler::ActionShowToolbarPopover(const BridgeQuery& query) {
  const CefRefPtr<CefDictionaryValue>& fields = query.request.fields;
  const std::string kind = GetDictString(fields, "kind");
  std::vector<AddressSuggestion> suggestions;
  if (kind == "address-suggestions" && fields && fields->GetType("suggestions") == VTYPE_LIST) {
    suggestions = ReadAddressSuggestions(fields->GetList("suggestions"));
  }
  ShowToolbarPopover(kind, ClampPopoverBounds(kind, fields), GetDictBool(fields, "dark", true),
                     GetDictString(fields, "language"), suggestions, GetDictString(fields, "token"),
                     GetDictBool(fields, "aiAdvanced", false));
  // The page learns what opened from what it sees.
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionSetToolbarSuggestionActive(const BridgeQuery& query) {
  const int index = GetDictInt(query.request.fields, "index", -1);
  CefRefPtr<CefBrowser> browser = popoverBrowserView ? popoverBrowserView->GetBrowser() : nullptr;
  // -1 clears the highlight.
  if (popoverKind != "address-suggestions" || (index != -1 && !IsSuggestionIndex(index)) ||
      !browser) {
    ReplyStatus(query.callback, false);
    return;
  }
  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  frame->ExecuteJavaScript("window.tavrinSetActive?.(" + std::to_string(index) + ");",
                           frame->GetURL(), 0);
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionHideToolbarPopover(const BridgeQuery& query) {
  HideToolbarPopover(GetDictBool(query.request.fields, "notify", false));
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionPopoverHideToolbarPopover(const BridgeQuery& query) {
  // The page hears its answer before its browser closes.
  ReplyFixed(query.callback, FixedReply::kOk);
  HideToolbarPopover(/*notify=*/true);
}

void TavrinHandler::ActionChooseAddressSuggestion(const BridgeQuery& query) {
  // The interface page holds the suggestions and judges the index; the
  // popover stays open.
  const int index = GetDictInt(query.request.fields, "index", -1);
  if (!IsSuggestionIndex(index)) {
    ReplyFailure(query.callback, BridgeFailure::kAddressSuggestionIndexInvalid);
    return;
  }
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "address-suggestion-selected");
  event->SetInt("index", index);
  DispatchUiEvent(event);
  ReplyFixed(query.callback, FixedReply::kOk);
}
