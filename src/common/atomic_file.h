#ifndef TAVRIN_COMMON_ATOMIC_FILE_H_
#define TAVRIN_COMMON_ATOMIC_FILE_H_

#include <cstdint>
#include <filesystem>
#include <span>

// Replaces the content of the file |path| with |data| so that, whatever
// happens, the file holds either all of its old content or all of the new:
// the data goes into a file of the same name with ".tmp" appended in the same
// folder, is flushed to the disk before that file is closed, and the file is
// then moved over |path| (replacing it, write-through). False on any failure;
// the temporary file is then deleted when it was made, and |path| is as it
// was. The folder must exist.
bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> data);

#endif  // TAVRIN_COMMON_ATOMIC_FILE_H_
