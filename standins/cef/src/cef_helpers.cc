#include "include/wrapper/cef_helpers.h"

#include <string>

#include "src/runtime_log.h"

namespace cef_internal {

void RequireThread(CefThreadId thread_id, const char* file, int line) {
  if (CefCurrentlyOn(thread_id)) return;
  LogFatal(std::string(file) + "(" + std::to_string(line) +
           "): Check failed: called off its thread (thread id " + std::to_string(thread_id) + ")");
  // Ends the process as a crash, which crash reporting sees.
  __builtin_trap();
}

}  // namespace cef_internal
