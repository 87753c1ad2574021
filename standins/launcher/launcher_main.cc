// The product's executable. It holds none of the system's code: it loads the
// application library of its own base name from its own folder and hands the
// process to the library's RunWinMain.

#include <windows.h>

#include <string>

#include "application_library_path.h"
#include "crash_handler_switch.h"
#include "launcher_exit_codes.h"
#include "launcher_records.h"
#include "launcher_version.h"
#include "scoped_library.h"
#include "startup/run_win_main.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE /*previous_instance*/, LPWSTR command_line,
                    int show_command) {
  // The runtime starts this same executable as its crash handler process.
  // There is no crash handler in this build, so that process has nothing to
  // do and ends at once, without loading the application library.
  if (HasCrashHandlerSwitch(GetCommandLineW())) return 0;

  // Loading by full path with an altered search path makes the library's own
  // dependencies resolve from its folder first.
  const std::wstring library_path = ApplicationLibraryPath();
  if (library_path.empty()) return kLauncherExitLibraryNotLoaded;
  ScopedLibrary library(
      LoadLibraryExW(library_path.c_str(), nullptr, LOAD_WITH_ALTERED_SEARCH_PATH));
  if (!library) return kLauncherExitLibraryNotLoaded;

  const auto run_win_main = reinterpret_cast<decltype(&RunWinMain)>(
      reinterpret_cast<void*>(GetProcAddress(library.get(), "RunWinMain")));
  if (!run_win_main) return kLauncherExitEntryMissing;

  LauncherVersionInfo version_info{
      .size = sizeof(LauncherVersionInfo),
      .major = TAVRIN_VERSION_MAJOR,
      .minor = TAVRIN_VERSION_MINOR,
      .build = TAVRIN_VERSION_BUILD,
      .revision = TAVRIN_VERSION_REVISION,
  };
  return run_win_main(instance, command_line, show_command, /*sandbox_info=*/nullptr,
                      &version_info);
}
