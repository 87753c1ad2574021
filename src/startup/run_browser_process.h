#ifndef TAVRIN_STARTUP_RUN_BROWSER_PROCESS_H_
#define TAVRIN_STARTUP_RUN_BROWSER_PROCESS_H_

#include <windows.h>

struct LauncherSandboxInfo;

// The exit code of a run whose main window could not be created.
constexpr int kNoMainWindowExitCode = 2;

// The whole run of a process: hands a child process to the runtime, keeps a
// single instance, runs the browser's message loop and shuts down. Returns the
// process exit code.
int RunBrowserProcess(HINSTANCE instance, LauncherSandboxInfo* sandbox_info);

#endif  // TAVRIN_STARTUP_RUN_BROWSER_PROCESS_H_
