// Tells the run script whether this start of the browser hands over to a
// browser that runs already (exit code 0) or runs the browser itself (1), so
// that the script starts the engine only for a browser that will use it.
// Takes the browser's own arguments: a test instance always runs itself.

#include <windows.h>

#include "common/scoped_handle.h"
#include "startup/instance_names.h"
#include "startup/test_instance.h"

int main() {
  if (IsTestInstanceCommandLine(GetCommandLineW())) return 1;
  const ScopedHandle mutex(OpenMutexW(SYNCHRONIZE, FALSE, kSingleInstanceMutexName));
  return mutex ? 0 : 1;
}
