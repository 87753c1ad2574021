#include "src/process_type.h"

namespace cef_internal {

int ExecuteProcessFor(CefRefPtr<CefCommandLine> command_line, CefRefPtr<CefApp> app) {
  // As in Chromium, an empty process type is the browser process.
  const CefString type = command_line->GetSwitchValue("type");
  if (type.empty()) return -1;
  if (app) app->OnBeforeCommandLineProcessing(type, command_line);
  return 0;
}

}  // namespace cef_internal
