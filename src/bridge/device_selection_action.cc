// The device chooser's answer.

#include "browser/tavrin_handler.h"
#include "common/json_util.h"

void TavrinHandler::ActionRespondToDeviceSelection(const BridgeQuery& query) {
  const CefRefPtr<CefDictionaryValue>& fields = query.request.fields;
  // Any pending token is taken, not only the one the chooser shows.
  const bool resolved = ResolveMediaRequest(
      GetDictString(fields, "token"), GetDictBool(fields, "allow", false),
      GetDictString(fields, "audioId"), GetDictString(fields, "videoId"), /*remember=*/true);
  if (!resolved) {
    ReplyFailure(query.callback, BridgeFailure::kMediaRequestExpired);
    return;
  }
  ReplyFixed(query.callback, FixedReply::kOk);
  HideToolbarPopover(/*notify=*/true);
}
