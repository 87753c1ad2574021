#include "common/file_replace.h"

#include <windows.h>

#include <algorithm>

#include "common/scoped_handle.h"

namespace {

std::filesystem::path WithSuffix(const std::filesystem::path& path, const wchar_t* suffix) {
  std::filesystem::path result = path;
  result += suffix;
  return result;
}

bool WriteAndFlush(const std::filesystem::path& path, std::string_view contents) {
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  while (!contents.empty()) {
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(contents.size(), 1u << 30));
    DWORD written = 0;
    if (!WriteFile(file.Get(), contents.data(), chunk, &written, nullptr) || written == 0) {
      return false;
    }
    contents.remove_prefix(written);
  }
  return FlushFileBuffers(file.Get()) && file.Close();
}

}  // namespace

bool ReplaceFileContents(const std::filesystem::path& path, std::string_view contents) {
  const std::filesystem::path temporary = WithSuffix(path, L".tmp");
  if (WriteAndFlush(temporary, contents) &&
      MoveFileExW(temporary.c_str(), path.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}

bool MoveUnreadableFileAside(const std::filesystem::path& path) {
  const std::filesystem::path aside = WithSuffix(path, L".unreadable");
  return MoveFileExW(path.c_str(), aside.c_str(),
                     MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH) != FALSE;
}
