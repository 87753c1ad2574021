#ifndef TAVRIN_STANDINS_LAUNCHER_LAUNCHER_EXIT_CODES_H_
#define TAVRIN_STANDINS_LAUNCHER_LAUNCHER_EXIT_CODES_H_

// Exit codes of the launcher's own failures, before the application library
// runs. They follow the Win32 error numbers for the same failures.
inline constexpr int kLauncherExitLibraryNotLoaded = 126;  // ERROR_MOD_NOT_FOUND
inline constexpr int kLauncherExitEntryMissing = 127;      // ERROR_PROC_NOT_FOUND

#endif  // TAVRIN_STANDINS_LAUNCHER_LAUNCHER_EXIT_CODES_H_
