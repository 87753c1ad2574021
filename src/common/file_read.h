#ifndef TAVRIN_COMMON_FILE_READ_H_
#define TAVRIN_COMMON_FILE_READ_H_

#include <cstddef>
#include <filesystem>
#include <string>

// How a whole-file read of a kept file ended. Only a file that is not there
// counts as missing: one that is there but cannot be read just now (held
// open by another program without sharing, access denied, a read error)
// must not be taken for an empty or a damaged file, or the next save would
// replace what it holds.
enum class FileReadOutcome {
  kMissing,   // the file, or its folder, is not there
  kHeld,      // there, but it could not be opened or read
  kTooLarge,  // more bytes than the limit; none are read
  kRead,
};

struct FileRead {
  FileReadOutcome outcome = FileReadOutcome::kMissing;
  std::string bytes;  // the whole file, when read
};

// Reads all of |path| when it holds at most |limit| bytes.
FileRead ReadWholeFile(const std::filesystem::path& path, size_t limit);

#endif  // TAVRIN_COMMON_FILE_READ_H_
