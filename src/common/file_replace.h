#ifndef TAVRIN_COMMON_FILE_REPLACE_H_
#define TAVRIN_COMMON_FILE_REPLACE_H_

#include <filesystem>
#include <string_view>

// Files that must survive a crash mid-write are never written in place.

// A file that was not read whole must not be destroyed by the next write: it
// is set aside under a name of its own first. Copies are never replaced:
// the first is |path| with ".unreadable" appended, the next ones
// ".unreadable-2" up to ".unreadable-20".
inline constexpr int kMaxUnreadableCopies = 20;

// What becomes of the file that ReplaceFileContents replaces.
enum class OldContents {
  kDropped,
  // Set aside with SetUnreadableFileAside once the new contents are on the
  // disk; when that fails, nothing is replaced.
  kSetAside,
};

// Writes |contents| to |path| with ".tmp" appended, flushes it to the disk,
// and moves it over |path|. False when any step failed; |path| then keeps
// what it held, and the temporary file is removed.
bool ReplaceFileContents(const std::filesystem::path& path, std::string_view contents,
                         OldContents old = OldContents::kDropped);

// Moves |path| to the first free name of its unreadable copies. True when it
// was moved, or when there is no file to keep (it is gone); false when it
// could not be moved, also when all 20 names hold earlier copies, and then
// it stays where it is.
bool SetUnreadableFileAside(const std::filesystem::path& path);

#endif  // TAVRIN_COMMON_FILE_REPLACE_H_
