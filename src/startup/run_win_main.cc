/*
 * Entry the launcher calls; only the instance and sandbox record are passed on to the browser
 * process run.
 */
#include "startup/run_win_main.h"

#include "startup/run_browser_process.h"

extern "C" int RunWinMain(HINSTANCE instance, LPWSTR /*command_line*/, int /*show_command*/,
                          LauncherSandboxInfo* sandbox_info,
                          LauncherVersionInfo* /*version_info*/) {
  return RunBrowserProcess(instance, sandbox_info);
}
