#ifndef TAVRIN_STANDINS_LAUNCHER_LAUNCHER_RECORDS_H_
#define TAVRIN_STANDINS_LAUNCHER_LAUNCHER_RECORDS_H_

#include <windows.h>

// The sandbox record handed to the application library. There is no sandbox
// in this launcher, so it never creates one and always passes null; the type
// stays opaque.
struct LauncherSandboxInfo;

// The launcher's own product version, handed to the application library.
// `size` is sizeof(LauncherVersionInfo), so a library can tell which layout
// it was given.
struct LauncherVersionInfo {
  DWORD size;
  WORD major;
  WORD minor;
  WORD build;
  WORD revision;
};

#endif  // TAVRIN_STANDINS_LAUNCHER_LAUNCHER_RECORDS_H_
