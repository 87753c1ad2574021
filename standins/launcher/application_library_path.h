#ifndef TAVRIN_STANDINS_LAUNCHER_APPLICATION_LIBRARY_PATH_H_
#define TAVRIN_STANDINS_LAUNCHER_APPLICATION_LIBRARY_PATH_H_

#include <string>

// The full path of the application library: the running executable's own
// path with its extension replaced by ".dll". Empty when the executable's
// path cannot be read.
std::wstring ApplicationLibraryPath();

#endif  // TAVRIN_STANDINS_LAUNCHER_APPLICATION_LIBRARY_PATH_H_
