#ifndef TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_
#define TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_

#include <cstdint>
#include <filesystem>
#include <map>
#include <string>

#include "common/file_replace.h"

// Remembered decisions: "origin|kind" to "allow" or "deny", ordered by the
// key's bytes.
using SitePermissionMap = std::map<std::string, std::string>;

inline constexpr wchar_t kSitePermissionsFileName[] = L"site-permissions.json";
// A larger file is not read.
inline constexpr size_t kSitePermissionsFileLimit = 4 * 1024 * 1024;

// What a read found, and so what the first change must do with the file.
enum class SitePermissionsFileState {
  // Missing, empty or read: the next save replaces it.
  kRead,
  // Too large, or not a JSON object: the first save sets it aside, so that
  // it cannot destroy what the file held.
  kUnreadable,
  // There, but not readable just now (held open by another program, access
  // denied, a read error): nothing was loaded, so the file is read again
  // before each change, and no change is made while it still cannot be.
  kHeld,
};

struct SitePermissionsFile {
  SitePermissionsFileState state = SitePermissionsFileState::kRead;
  SitePermissionMap decisions;
};

// The decisions kept in |file|, a JSON object whose members are keys and
// whose values are "allow" or "deny"; members with other values are
// skipped. A missing or empty file gives none.
SitePermissionsFile ReadSitePermissionsFile(const std::filesystem::path& file);

// Writes every decision to |file| as pretty-printed JSON, through a
// temporary file, first setting the old file aside when |old| says so; false
// when it could not be written, and then the file keeps what it held.
bool WriteSitePermissionsFile(const std::filesystem::path& file, const SitePermissionMap& map,
                              OldContents old = OldContents::kDropped);

#endif  // TAVRIN_SERVICES_SITE_PERMISSIONS_FILE_H_
