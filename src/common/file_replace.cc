/*
 * Replaces a file's contents so that a failed step never leaves it half written.
 * ReplaceFileContents writes and flushes the new bytes to a ".tmp" sibling, optionally sets the
 * old file aside, then moves the temporary file over the path. On any failure the temporary file
 * is deleted. SetUnreadableFileAside tries numbered names in turn and never overwrites an earlier
 * copy.
 */
#include "common/file_replace.h"

#include <windows.h>

#include <algorithm>
#include <string>

#include "common/scoped_handle.h"

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const wchar_t* suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

bool WriteAndFlush(const std::filesystem::path& path, std::string_view contents) {
  // CREATE_ALWAYS truncates a leftover temporary file, and share mode 0 keeps others from opening
  // it while it is written.
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  while (!contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file.Get(), contents.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    // WriteFile may write fewer bytes than asked, so the loop resumes from where it stopped.
    contents.remove_prefix(written);
  }
  return FlushFileBuffers(file.Get()) && file.Close();
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view contents,
                         OldContents old) {
  const std::filesystem::path temporary = WithSuffix(path, L".tmp");
  // The old file is set aside only once the new one is safely written, so a
  // failed write leaves it where it was.
  if (WriteAndFlush(temporary, contents) &&
      (old == OldContents::kDropped || SetUnreadableFileAside(path)) &&
      MoveFileExW(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}

bool SetUnreadableFileAside(const std::filesystem::path& path) {
  for (int copy = 1; copy <= kMaxUnreadableCopies; ++copy) {
    std::filesystem::path aside = WithSuffix(path, L".unreadable");
    if (copy > 1) aside += L"-" + std::to_wstring(copy);
    // Without MOVEFILE_REPLACE_EXISTING: an earlier copy is never replaced.
    if (MoveFileExW(path.c_str(), aside.c_str(), MOVEFILE_WRITE_THROUGH)) return true;
    const DWORD error = GetLastError();
    // A file that is already gone needs no copy, so this counts as success.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return true;
    // Only a taken name moves on to the next number; any other error stops at once.
    if (error != ERROR_ALREADY_EXISTS && error != ERROR_FILE_EXISTS) return false;
  }
  return false;
}
