/*
 * Reads the global command line under the runtime mutex, because test control can replace it at
 * any time.
 */
#include "include/cef_command_line.h"

#include "src/runtime_state.h"

CefRefPtr<CefCommandLine> CefCommandLine::GetGlobalCommandLine() {
  cef_internal::RuntimeState& runtime = cef_internal::Runtime();
  std::lock_guard lock(runtime.mutex);
  return runtime.global_command_line;
}
