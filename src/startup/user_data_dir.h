#ifndef TAVRIN_STARTUP_USER_DATA_DIR_H_
#define TAVRIN_STARTUP_USER_DATA_DIR_H_

#include <filesystem>
#include <string>

// The runtime's user-data folder, which is also the profile folder: the
// tavrin-user-data-dir switch made absolute, else "Tavrin\CEF\User Data"
// below local application data, else the same below the temporary folder.
// Reads the process command line itself, so it works before initialisation.
// Creates nothing.
std::filesystem::path GetCefUserDataDir();
// The same for a process with |command_line|.
std::filesystem::path CefUserDataDirFor(const std::wstring& command_line);

// The runtime's log file: "tavrin-cef.log" in the user-data folder's parent.
std::filesystem::path GetCefLogFile(const std::filesystem::path& user_data_dir);

#endif  // TAVRIN_STARTUP_USER_DATA_DIR_H_
