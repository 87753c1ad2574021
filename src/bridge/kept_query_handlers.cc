// The client's tables of kept queries: page-context requests and assistant
// commands. Each kept query has its time-out posted when it is kept; the
// time-out holds the client and the token and finds nothing once the query
// was answered.

#include "bridge/kept_queries.h"
#include "browser/tavrin_handler.h"
#include "include/wrapper/cef_closure_task.h"

std::optional<std::string> TavrinHandler::KeepContextRequest(const std::string& tab_id,
                                                             CefRefPtr<BridgeCallback> callback) {
  std::optional<std::string> token =
      KeepEntry(pendingContextRequests, contextRequestCounter,
                PendingContextRequest{tab_id, std::move(callback)},
                [&](uint64_t number) { return TabToken(number, tab_id); });
  if (token) {
    CefPostDelayedTask(TID_UI,
                       base::BindOnce(&TavrinHandler::ExpireContextRequest,
                                      CefRefPtr<TavrinHandler>(this), *token),
                       kPageContextTimeoutMs);
  }
  return token;
}

std::optional<std::string> TavrinHandler::KeepAiCommand(CefRefPtr<BridgeCallback> callback) {
  std::optional<std::string> token =
      KeepEntry(pendingAiCommands, aiCommandCounter, std::move(callback),
                [](uint64_t number) { return PrefixedToken("ai-", number); });
  if (token) {
    CefPostDelayedTask(
        TID_UI,
        base::BindOnce(&TavrinHandler::ExpireAiCommand, CefRefPtr<TavrinHandler>(this), *token),
        kAiCommandTimeoutMs);
  }
  return token;
}

void TavrinHandler::ExpireContextRequest(const std::string& token) {
  if (std::optional<PendingContextRequest> request = TakeEntry(pendingContextRequests, token)) {
    ReplyFailure(request->callback, BridgeFailure::kPageContextTimedOut);
  }
}

void TavrinHandler::ExpireAiCommand(const std::string& token) {
  if (std::optional<CefRefPtr<BridgeCallback>> callback = TakeEntry(pendingAiCommands, token)) {
    ReplyFailure(*callback, BridgeFailure::kAiCommandTimedOut);
  }
}
