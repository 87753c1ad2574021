#ifndef TAVRIN_COMMON_FOLDERS_H_
#define TAVRIN_COMMON_FOLDERS_H_

#include <filesystem>

// Where the browser keeps its own files. Each call computes the path anew and
// creates nothing. UI thread only.

// The profile folder, which is also the runtime's user-data folder: the
// tavrin-user-data-dir switch made absolute, else the runtime's cache path,
// else "Tavrin\CEF\User Data" in the temporary folder.
std::filesystem::path GetProfileDir();

// The tavrin-download-dir switch made absolute, else the user's Downloads
// folder, else "Tavrin Downloads" in the temporary folder. Never empty.
std::filesystem::path GetDownloadDirectory();

// "Halvo\Tavrin\updates" below local application data; empty when that
// folder is unknown.
std::filesystem::path GetUpdatesDir();

#endif  // TAVRIN_COMMON_FOLDERS_H_
