#ifndef TAVRIN_SERVICES_UPDATE_OUTCOME_H_
#define TAVRIN_SERVICES_UPDATE_OUTCOME_H_

#include <memory>
#include <string>

#include "bridge/bridge_reply.h"

// Held by an installation from its start until its query is answered; the
// bridge starts no other installation while one is held.
using InstallationToken = std::shared_ptr<void>;

// Answers |callback| with {"ok": ok, "status": status}.
void ReplyOkStatus(CefRefPtr<BridgeCallback> callback, bool ok, const std::string& status);

// The same answer from a task posted to the UI thread, which then lets go of
// |installation|.
void PostUpdateOutcome(CefRefPtr<BridgeCallback> callback, bool ok, const std::string& status,
                       InstallationToken installation);

#endif  // TAVRIN_SERVICES_UPDATE_OUTCOME_H_
