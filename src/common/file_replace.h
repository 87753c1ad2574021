#ifndef TAVRIN_COMMON_FILE_REPLACE_H_
#define TAVRIN_COMMON_FILE_REPLACE_H_

#include <filesystem>
#include <string_view>

// Files that must survive a crash mid-write are never written in place.

// Writes |contents| to |path| with ".tmp" appended, flushes it to the disk,
// and moves it over |path|. False when any step failed; |path| then keeps
// what it held, and the temporary file is removed.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view contents);

// Moves a file that could not be read to |path| with ".unreadable"
// appended, replacing an older copy there, so that the next write cannot
// destroy what it held. False when it could not be moved.
bool MoveUnreadableFileAside(const std::filesystem::path& path);

#endif  // TAVRIN_COMMON_FILE_REPLACE_H_
