/*
 * Splits the full command line with CommandLineToArgvW and reports whether any argument after the
 * program name equals --type=crashpad-handler exactly; if the split fails, the answer is no
 * switch.
 */
#include "crash_handler_switch.h"

#include <windows.h>

#include <shellapi.h>

#include <memory>
#include <string_view>

namespace {

struct LocalFreeDeleter {
  void operator()(LPWSTR* arguments) const { LocalFree(arguments); }
};

}  // namespace

bool HasCrashHandlerSwitch(const wchar_t* full_command_line) {
  int count = 0;
  std::unique_ptr<LPWSTR, LocalFreeDeleter> arguments(
      CommandLineToArgvW(full_command_line, &count));
  if (!arguments) return false;
  // The first argument is the program itself.
  for (int i = 1; i < count; ++i) {
    if (std::wstring_view(arguments.get()[i]) == L"--type=crashpad-handler") return true;
  }
  return false;
}
