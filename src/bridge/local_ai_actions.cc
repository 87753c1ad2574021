// The interface page's actions on the local assistant: its status and the
// computer's hardware, installing, cancelling and removing the model,
// suspending the model server, and asking a question.

#include "bridge/chat_request.h"
#include "bridge/hardware_profile_value.h"
#include "bridge/local_ai_forwarding.h"
#include "bridge/local_ai_status_value.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"

namespace {

constexpr size_t kMaxPromptBytes = 16384;
constexpr size_t kMaxContextBytes = 65536;

// Within the window, the request stays within the service's limit however
// much JSON's escapes (six bytes at most for one) make of its texts.
static_assert(kPromptBudgetBytes * 6 + 1024 < kMaxChatRequestBytes);

}  // namespace

void TavrinHandler::ActionGetLocalAiStatus(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  ReplyJson(query.callback, LocalAiSnapshotToValue(localAi->GetSnapshot()));
}

void TavrinHandler::ActionInspectLocalAiHardware(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  ReplyJson(query.callback, HardwareProfileToValue(localAi->InspectHardware()));
}

void TavrinHandler::ActionInstallLocalAi(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  const LocalAiSnapshot snapshot = localAi->GetSnapshot();
  const HardwareProfile hardware = localAi->InspectHardware();
  if (snapshot.runtimeAvailable && hardware.canInstall) {
    const bool started = localAi->StartModelDownload(ForwardLocalAiStatus());
    CefRefPtr<CefDictionaryValue> answer = LocalAiSnapshotToValue(localAi->GetSnapshot());
    answer->SetBool("started", started);
    ReplyJson(query.callback, answer);
    return;
  }
  CefRefPtr<CefDictionaryValue> answer = LocalAiSnapshotToValue(snapshot);
  answer->SetBool("started", false);
  // With the runtime in place, the hardware is the reason.
  answer->SetString(
      "status", snapshot.runtimeAvailable ? "hardware-insufficient" : "runtime-or-model-missing");
  ReplyJson(query.callback, answer);
}

void TavrinHandler::ActionCancelLocalAiInstall(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  localAi->CancelModelDownload();
  // The worker reports "cancelled" by an event once it has stopped.
  CefRefPtr<CefDictionaryValue> answer = LocalAiSnapshotToValue(localAi->GetSnapshot());
  answer->SetBool("ok", true);
  ReplyJson(query.callback, answer);
}

void TavrinHandler::ActionRemoveLocalAi(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  std::string error;
  const bool removed = localAi->RemoveModel(&error);
  CefRefPtr<CefDictionaryValue> answer = LocalAiSnapshotToValue(localAi->GetSnapshot());
  answer->SetBool("ok", removed);
  answer->SetString("status", removed ? "removed" : error);
  ReplyJson(query.callback, answer);
}

void TavrinHandler::ActionSuspendLocalAi(const BridgeQuery& query) {
  if (localAi) localAi->StopRuntimeIfIdle();
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", localAi != nullptr);
  ReplyJson(query.callback, answer);
}

void TavrinHandler::ActionRunLocalAi(const BridgeQuery& query) {
  if (!localAi) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiUnavailable);
    return;
  }
  CefRefPtr<CefDictionaryValue> fields = query.request.fields;
  const std::string prompt = GetDictString(fields, "prompt");
  const std::string context = GetDictString(fields, "context");
  if (prompt.empty() || prompt.size() > kMaxPromptBytes || context.size() > kMaxContextBytes) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiPromptInvalid);
    return;
  }
  const std::string language = GetDictString(fields, "language");
  // A question that cannot fit the model's window is the question's fault,
  // not a state to wait out.
  const std::optional<std::string> fitted = FitContextToWindow(prompt, context, language);
  if (!fitted) {
    ReplyFailure(query.callback, BridgeFailure::kLocalAiPromptInvalid);
    return;
  }
  std::string body = BuildChatRequestBody(prompt, *fitted, language);
  if (!localAi->StartGeneration(std::move(body), ForwardLocalAiReply(query.callback))) {
    CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
    answer->SetBool("ok", false);
    answer->SetString("status", "not-ready-or-busy");
    ReplyJson(query.callback, answer);
    return;
  }
  // Only an accepted question counts as a run: a refused one must not void
  // the idle stop of the run that is still the latest.
  ArmModelServerIdleStop(++localAiRequestCounter);
}
