// The assistant popover's commands go to the interface page, which carries
// them out and returns each result under the command's token.

#include "bridge/kept_queries.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"

namespace {

constexpr size_t kMaxCommandBytes = 4096;
constexpr size_t kMaxResultBytes = 262144;

}  // namespace

void TavrinHandler::ActionRunAiCommand(const BridgeQuery& query) {
  const std::string command = GetDictString(query.request.fields, "command");
  if (command.empty() || command.size() > kMaxCommandBytes) {
    ReplyFailure(query.callback, BridgeFailure::kAiCommandInvalid);
    return;
  }
  const std::optional<std::string> token = KeepAiCommand(query.callback);
  if (!token) {
    ReplyFailure(query.callback, BridgeFailure::kTooManyAiCommands);
    return;
  }
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "ai-command");
  event->SetString("token", *token);
  event->SetString("command", command);
  DispatchUiEvent(event);
}

void TavrinHandler::ActionDeliverAiResult(const BridgeQuery& query) {
  const std::string token = GetDictString(query.request.fields, "token");
  const std::string result = GetDictString(query.request.fields, "result");
  // An oversize result leaves the command to its time-out.
  if (result.size() <= kMaxResultBytes) {
    if (std::optional<CefRefPtr<BridgeCallback>> waiting = TakeEntry(pendingAiCommands, token)) {
      CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
      answer->SetString("result", result);
      ReplyJson(*waiting, answer);
      ReplyFixed(query.callback, FixedReply::kOk);
      return;
    }
  }
  ReplyFailure(query.callback, BridgeFailure::kAiResultNotAuthorized);
}
