/*
 * Builds the ok/status answer sent back over the bridge, either directly or from a task posted to
 * the UI thread.
 */
#include "services/update_outcome.h"

#include <utility>

#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"

void ReplyOkStatus(CefRefPtr<BridgeCallback> callback, bool ok, const std::string& status) {
  CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
  answer->SetBool("ok", ok);
  answer->SetString("status", status);
  ReplyJson(callback, answer);
}

void PostUpdateOutcome(CefRefPtr<BridgeCallback> callback, bool ok, const std::string& status,
                       InstallationToken installation) {
  // The token is bound into the task only to keep it alive until the reply has run on the UI
  // thread, so the installation stays held until its answer is sent.
  CefPostTask(TID_UI, base::BindOnce(
                          [](CefRefPtr<BridgeCallback> kept, bool kept_ok, std::string kept_status,
                             InstallationToken) { ReplyOkStatus(kept, kept_ok, kept_status); },
                          callback, ok, status, std::move(installation)));
}
