#ifndef TAVRIN_STARTUP_STARTUP_URL_H_
#define TAVRIN_STARTUP_STARTUP_URL_H_

#include <filesystem>
#include <string>
#include <vector>

// The start URL named on the process command line, as UTF-8, or empty.
std::string GetStartupUrl();

// The same over the arguments that follow the program name: the first one
// that is an http(s) URL (prefix in exactly that case) or an existing regular
// file of an openable type, given as its file URL. Switches are skipped.
std::string GetStartupUrlFromArguments(const std::vector<std::wstring>& arguments);

// Whether the path's extension, lower-cased, is one the browser opens.
bool IsOpenableFileExtension(const std::filesystem::path& path);

// The file URL of the path made absolute, as UTF-8; empty on failure.
std::string FilePathToUrl(const std::filesystem::path& path);

#endif  // TAVRIN_STARTUP_STARTUP_URL_H_
