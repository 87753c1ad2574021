#ifndef TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_
#define TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

// Remembered decisions: "origin|kind" to "allow" or "deny", ordered by the
// key's bytes.
using SitePermissionMap = std::map<std::string, std::string>;

inline constexpr wchar_t kSitePermissionsFileName[] = L"site-permissions.json";
// A larger file is not read.
inline constexpr size_t kSitePermissionsFileLimit = 4 * 1024 * 1024;

// The decisions kept in |file|, a JSON object whose members are keys and
// whose values are "allow" or "deny"; members with other values are
// skipped. A missing or empty file gives none. A file that is too large or
// not a JSON object gives none and is moved aside, so that the next save
// cannot destroy it.
SitePermissionMap ReadSitePermissionsFile(const std::filesystem::path& file);

// Writes every decision to |file| as pretty-printed JSON, through a
// temporary file; false when it could not be written, and then the file
// keeps what it held.
bool WriteSitePermissionsFile(const std::filesystem::path& file, const SitePermissionMap& map);

#endif  // TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_
