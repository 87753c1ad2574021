#ifndef TAVRIN_BRIDGE_LOCAL_AI_FORWARDING_H_
#define TAVRIN_BRIDGE_LOCAL_AI_FORWARDING_H_

#include <string>

#include "bridge/bridge_reply.h"
#include "local_ai/local_ai_snapshot.h"

// The local assistant's workers report through these. Each only copies what
// it gets into a task for the UI thread and touches nothing else.

// For a model download: each report is raised as a "local-ai-status" event
// by the client that exists when the task runs; none, and it is dropped. It
// holds no reference to the client, so a worker never keeps it alive.
LocalAiStatusObserver ForwardLocalAiStatus();

// For a generation: its outcome answers |callback| on the UI thread.
LocalAiReplyCallback ForwardLocalAiReply(CefRefPtr<BridgeCallback> callback);

// Posts OnLocalAiReply with these to the UI thread.
void PostLocalAiReply(CefRefPtr<BridgeCallback> callback, bool success, std::string status,
                      std::string body);

// UI thread: answers the question with what the model server said.
void OnLocalAiReply(CefRefPtr<BridgeCallback> callback, bool success, const std::string& status,
                    const std::string& body);

#endif  // TAVRIN_BRIDGE_LOCAL_AI_FORWARDING_H_
