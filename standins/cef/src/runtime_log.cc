/*
 * Writes fatal lines to standard error and, once a path is set, also appends them to that file,
 * opening and closing it for each line. One mutex guards both the path and the file write.
 */
#include "src/runtime_log.h"

#include <windows.h>

#include <cstdio>
#include <mutex>

namespace cef_internal {
namespace {

std::mutex& LogMutex() {
  static std::mutex mutex;
  return mutex;
}

std::wstring& LogPath() {
  static std::wstring path;
  return path;
}

class ScopedFile {
 public:
  explicit ScopedFile(HANDLE handle) : handle_(handle) {}
  ~ScopedFile() {
    if (valid()) CloseHandle(handle_);
  }
  ScopedFile(const ScopedFile&) = delete;
  ScopedFile& operator=(const ScopedFile&) = delete;
  bool valid() const { return handle_ != INVALID_HANDLE_VALUE; }
  HANDLE get() const { return handle_; }

 private:
  HANDLE handle_;
};

}  // namespace

void SetLogFile(const std::wstring& path) {
  std::lock_guard lock(LogMutex());
  LogPath() = path;
}

void LogFatal(std::string_view line) {
  const std::string text = "[FATAL] " + std::string(line) + "\n";
  // Standard error gets the line before the lock is taken and whether or not a file is set.
  std::fwrite(text.data(), 1, text.size(), stderr);
  std::fflush(stderr);
  std::lock_guard lock(LogMutex());
  // An empty path, which is how it starts, skips the file.
  if (LogPath().empty()) return;
  // OPEN_ALWAYS creates a missing file, and FILE_APPEND_DATA puts each write at the end; the share
  // flags let other handles read and write the file meanwhile.
  ScopedFile file(CreateFileW(LogPath().c_str(), FILE_APPEND_DATA,
                              FILE_SHARE_READ | FILE_SHARE_WRITE, nullptr, OPEN_ALWAYS,
                              FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.valid()) return;
  DWORD written = 0;
  // A failed or short write is not reported.
  WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr);
}

}  // namespace cef_internal
