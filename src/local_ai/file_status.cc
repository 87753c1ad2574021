/*
 * Wraps std::filesystem queries in their error_code forms, so failures come back as false or -1
 * instead of exceptions.
 */
#include "local_ai/file_status.h"

#include <system_error>

bool IsRegularFile(const std::filesystem::path& path) {
  std::error_code ec;
  return std::filesystem::is_regular_file(path, ec);
}

std::int64_t RegularFileSize(const std::filesystem::path& path) {
  if (!IsRegularFile(path)) return -1;
  std::error_code ec;
  const std::uintmax_t size = std::filesystem::file_size(path, ec);
  if (ec || size > static_cast<std::uintmax_t>(INT64_MAX)) return -1;
  return static_cast<std::int64_t>(size);
}

bool DeleteFileIfPresent(const std::filesystem::path& path) {
  std::error_code ec;
  std::filesystem::remove(path, ec);
  if (!ec) return true;
  // When removal reports an error, the file still counts as gone if a status check that does not
  // follow links finds nothing at the path.
  const std::filesystem::file_status status = std::filesystem::symlink_status(path, ec);
  return status.type() == std::filesystem::file_type::not_found;
}
