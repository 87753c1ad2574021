#ifndef CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
#define CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_

#include "include/cef_task.h"

namespace cef_internal {
// Writes the failed check to the log and ends the process when the caller
// is not on |thread_id|.
void RequireThread(CefThreadId thread_id, const char* file, int line);
}  // namespace cef_internal

// Thread ownership is a correctness rule, so this check stays in release
// builds.
#define CEF_REQUIRE_UI_THREAD() cef_internal::RequireThread(TID_UI, __FILE__, __LINE__)

#endif  // CEF_INCLUDE_WRAPPER_CEF_HELPERS_H_
