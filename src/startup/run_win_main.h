#ifndef TAVRIN_STARTUP_RUN_WIN_MAIN_H_
#define TAVRIN_STARTUP_RUN_WIN_MAIN_H_

#include <windows.h>

// The launcher's records; the library passes the sandbox record on unread and
// never reads the version record.
struct LauncherSandboxInfo;
struct LauncherVersionInfo;

extern "C" int RunWinMain(HINSTANCE instance, LPWSTR command_line, int show_command,
                          LauncherSandboxInfo* sandbox_info, LauncherVersionInfo* version_info);

#endif  // TAVRIN_STARTUP_RUN_WIN_MAIN_H_
