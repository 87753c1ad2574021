// The model server stays up between questions and stops once the assistant
// has been idle for a while: each accepted question arms a stop for its run,
// and only the stop of the latest run acts.

#include "bridge/kept_queries.h"
#include "browser/tavrin_handler.h"
#include "include/wrapper/cef_closure_task.h"

void TavrinHandler::ArmModelServerIdleStop(uint64_t run) {
  CefPostDelayedTask(
      TID_UI,
      base::BindOnce(&TavrinHandler::StopModelServerIfIdle, CefRefPtr<TavrinHandler>(this), run),
      kModelServerIdleStopMs);
}

void TavrinHandler::StopModelServerIfIdle(uint64_t run) {
  if (!localAi || run != localAiRequestCounter) return;
  if (localAi->GetSnapshot().busy) {
    // Still working for this run: look again later rather than leave the
    // server running until shutdown.
    ArmModelServerIdleStop(run);
    return;
  }
  localAi->StopRuntimeIfIdle();
  NotifyLocalAiStatus(localAi->GetSnapshot());
}
