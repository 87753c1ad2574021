#ifndef TAVRIN_COMMON_APPLICATION_VERSION_H_
#define TAVRIN_COMMON_APPLICATION_VERSION_H_

#include <string>

// The version of the product when nothing else names one.
inline constexpr char kDefaultApplicationVersion[] = "0.8.1";

// major.minor.build of the product version in the running executable's
// version resource (the launcher's, not this library's); empty when there
// is none or it is not a valid version.
std::string ReadExecutableVersion();

// The current version, read anew on every call: the executable's version,
// else the registry value Version under HKCU\Software\Halvo\Tavrin (a
// string of at most 31 characters), else kDefaultApplicationVersion. Never
// empty. UI thread.
std::string ReadApplicationVersion();

#endif  // TAVRIN_COMMON_APPLICATION_VERSION_H_
