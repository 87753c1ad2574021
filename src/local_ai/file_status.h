#ifndef TAVRIN_LOCAL_AI_FILE_STATUS_H_
#define TAVRIN_LOCAL_AI_FILE_STATUS_H_

#include <cstdint>
#include <filesystem>

// A regular file, links followed.
bool IsRegularFile(const std::filesystem::path& path);

// The size of a regular file (links followed), or -1 when it is not one or
// its size cannot be read.
std::int64_t RegularFileSize(const std::filesystem::path& path);

// Deletes the file; a file that is not there counts as deleted.
bool DeleteFileIfPresent(const std::filesystem::path& path);

#endif  // TAVRIN_LOCAL_AI_FILE_STATUS_H_
