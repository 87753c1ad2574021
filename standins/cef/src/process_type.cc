#include "src/process_type.h"

namespace cef_internal {

int ExecuteProcessFor(CefRefPtr<CefCommandLine> command_line, CefRefPtr<CefApp> app) {
  if (!command_line->HasSwitch("type")) return -1;
  if (app) app->OnBeforeCommandLineProcessing(command_line->GetSwitchValue("type"), command_line);
  return 0;
}

}  // namespace cef_internal
