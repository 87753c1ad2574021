#ifndef TAVRIN_BROWSER_DOWNLOAD_NAMES_H_
#define TAVRIN_BROWSER_DOWNLOAD_NAMES_H_

#include <cstddef>
#include <filesystem>
#include <functional>
#include <optional>

#include "browser/download_record.h"
#include "include/internal/cef_string.h"

// Candidates tried for one download before it is refused.
inline constexpr int kMaxDownloadNameAttempts = 1000;

// The longest name of a saved file, and of its whole path, in UTF-16 units.
inline constexpr size_t kMaxDownloadNameUnits = 255;
inline constexpr size_t kMaxDownloadPathUnits = 259;

// The file-name part of the runtime's suggested name (what follows the last
// separator, never a drive) made safe to create: without dots and blanks at
// its end, "_" before a device's name (CON, nul.txt, Com1.tar.gz...), and
// "download" when nothing is left.
std::filesystem::path DownloadFileName(const CefString& suggested_name);

// The record's path and |candidate| name the same file: both lexically
// normalised, compared ignoring the case of A to Z.
bool IsSameDownloadPath(const std::filesystem::path& candidate, const DownloadRecord& record);

// What a test for existence found at a path: something, nothing, or no
// answer (such as access denied).
enum class PathPresence { kPresent, kAbsent, kUnknown };

// Tests |path| for existence; tests replace it.
using PathProbe = std::function<PathPresence(const std::filesystem::path& path)>;

// The real one, through the file system.
PathPresence ProbePath(const std::filesystem::path& path);

// A candidate is taken when something exists there or the test cannot
// tell (a path that cannot be checked is not safe to write to), or when a
// record, whatever its state, uses it: a running download has not written
// its file yet.
bool IsDownloadPathTaken(const std::filesystem::path& candidate, const DownloadMap& downloads,
                         const PathProbe& probe);

// The first free path of "name.ext", "name (1).ext", "name (2).ext"... in
// |folder|; nothing when kMaxDownloadNameAttempts candidates are taken. A
// name too long for kMaxDownloadNameUnits, or for kMaxDownloadPathUnits with
// the folder, is cut at the end of its stem, and of its extension only when
// the stem is gone; the number is kept. Nothing when not even the number
// fits beside the folder.
std::optional<std::filesystem::path> ChooseUniqueDownloadPath(
    const std::filesystem::path& folder, const std::filesystem::path& name,
    const std::function<bool(const std::filesystem::path&)>& is_taken);

#endif  // TAVRIN_BROWSER_DOWNLOAD_NAMES_H_
