/*
 * Decides whether devtools are allowed from the process's global command line alone, checking two
 * switches for presence only.
 */
#include "browser/devtools_allowed.h"

#include "include/cef_command_line.h"

bool IsDevToolsAllowed() {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  return command_line && (command_line->HasSwitch("enable-devtools") ||
                          command_line->HasSwitch("remote-debugging-port"));
}
