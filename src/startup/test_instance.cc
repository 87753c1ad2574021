/*
 * Returns true only when the command line, parsed by the runtime's parser, carries all three
 * switches; if any one is missing it returns false.
 */
#include "startup/test_instance.h"

#include "include/cef_command_line.h"

bool IsTestInstanceCommandLine(const std::wstring& command_line) {
  CefRefPtr<CefCommandLine> parsed = CefCommandLine::CreateCommandLine();
  parsed->InitFromString(command_line);
  return parsed->HasSwitch("tavrin-test-instance") && parsed->HasSwitch("remote-debugging-port") &&
         parsed->HasSwitch("tavrin-user-data-dir");
}
