#include "startup/run_win_main.h"

extern "C" int RunWinMain(HINSTANCE /*instance*/, LPWSTR /*command_line*/, int /*show_command*/,
                          LauncherSandboxInfo* /*sandbox_info*/,
                          LauncherVersionInfo* /*version_info*/) {
  return 0;
}
