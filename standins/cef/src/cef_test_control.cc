/*
 * Test controls over the runtime: the task queue's manual clock, running pending tasks, overriding
 * the global command line and reading back the settings CefInitialize last received.
 */
#include "include/test/cef_test_control.h"

#include "include/wrapper/cef_helpers.h"
#include "src/runtime_state.h"
#include "src/task_queue.h"

namespace cef_test {

void UseManualClock() { cef_internal::TaskQueue::Get().UseManualClock(); }

// Advancing the clock and running tasks must happen on the UI thread, the only thread that takes
// posted tasks.
void AdvanceClock(int64_t ms) {
  CEF_REQUIRE_UI_THREAD();
  cef_internal::TaskQueue::Get().AdvanceClock(ms);
}

int RunPendingTasks() {
  CEF_REQUIRE_UI_THREAD();
  return cef_internal::TaskQueue::Get().RunPendingTasks();
}

void SetGlobalCommandLine(const CefString& command_line) {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  std::lock_guard lock(runtime.mutex);
  // This text is what the next CefInitialize parses.
  runtime.test_command_line = command_line.ToWString();
  // After CefInitialize the new text replaces the global command line at
  // once, still read-only.
  if (runtime.global_command_line) {
    CefRefPtr<cef_internal::CommandLineImpl> replacement = new cef_internal::CommandLineImpl();
    replacement->InitFromString(command_line);
    replacement->SetReadOnly();
    runtime.global_command_line = replacement;
  }
}

std::map<std::string, std::string> GetInitializeSettings() {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  std::lock_guard lock(runtime.mutex);
  return runtime.last_settings;
}

}  // namespace cef_test
