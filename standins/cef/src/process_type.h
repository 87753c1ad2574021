#ifndef CEF_SRC_PROCESS_TYPE_H_
#define CEF_SRC_PROCESS_TYPE_H_

#include "include/cef_app.h"

namespace cef_internal {

// CefExecuteProcess over a given command line: a child process (one with a
// non-empty --type) lets the application see its command line and ends at
// once with 0, since no child process has work here; the browser process
// gets -1.
int ExecuteProcessFor(CefRefPtr<CefCommandLine> command_line, CefRefPtr<CefApp> app);

}  // namespace cef_internal

#endif  // CEF_SRC_PROCESS_TYPE_H_
