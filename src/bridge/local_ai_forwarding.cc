/*
 * Moves the local assistant's worker reports onto the UI thread. Status snapshots become a
 * notification on the client that exists when the task runs. A generation's outcome goes through
 * PostLocalAiReply to OnLocalAiReply, which turns the server's answer into the reply for the
 * waiting query. Workers only post tasks; the handler and the callback are used only on the UI
 * thread.
 */
#include "bridge/local_ai_forwarding.h"

#include <utility>

#include "bridge/chat_answer.h"
#include "browser/tavrin_handler.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"

namespace {

void RaiseLocalAiStatus(const LocalAiSnapshot& snapshot) {
  CEF_REQUIRE_UI_THREAD();
  // The client is looked up when the task runs, so a report posted after the client is gone is
  // dropped.
  if (TavrinHandler* client = TavrinHandler::GetClientInstance()) {
    client->NotifyLocalAiStatus(snapshot);
  }
}

}  // namespace

LocalAiStatusObserver ForwardLocalAiStatus() {
  // The lambda captures nothing, so a worker holding the observer keeps no client alive.
  return [](const LocalAiSnapshot& snapshot) {
    CefPostTask(TID_UI, base::BindOnce(&RaiseLocalAiStatus, snapshot));
  };
}

LocalAiReplyCallback ForwardLocalAiReply(CefRefPtr<BridgeCallback> callback) {
  return
      [callback = std::move(callback)](bool success, std::string status, std::string body) mutable {
        PostLocalAiReply(std::move(callback), success, std::move(status), std::move(body));
      };
}

void PostLocalAiReply(CefRefPtr<BridgeCallback> callback, bool success, std::string status,
                      std::string body) {
  CefPostTask(TID_UI, base::BindOnce(&OnLocalAiReply, std::move(callback), success,
                                     std::move(status), std::move(body)));
}

void OnLocalAiReply(CefRefPtr<BridgeCallback> callback, bool success, const std::string& status,
                    const std::string& body) {
  CEF_REQUIRE_UI_THREAD();
  // ReadChatAnswer decides from success, status and body what JSON the question receives.
  ReplyJson(callback, ReadChatAnswer(success, status, body));
}
