#ifndef TAVRIN_COMMON_KNOWN_FOLDER_H_
#define TAVRIN_COMMON_KNOWN_FOLDER_H_

#include <windows.h>

#include <shtypes.h>

#include <filesystem>
#include <optional>

// The path of a shell known folder for the current user, or nothing when the
// shell cannot give it.
std::optional<std::filesystem::path> GetKnownFolder(REFKNOWNFOLDERID id);

#endif  // TAVRIN_COMMON_KNOWN_FOLDER_H_
