/*
 * Reads a whole file into memory and keeps three cases apart: a file that is absent, one that is
 * there but cannot be opened or read, and one over the size limit. ReadWholeFile opens the file
 * with full sharing and checks its size against the limit. It then allocates exactly that many
 * bytes and has ReadAll fill them.
 */
#include "common/file_read.h"

#include <windows.h>

#include <algorithm>
#include <cstdint>

#include "common/scoped_handle.h"

namespace {

FileRead Held() { return FileRead{FileReadOutcome::kHeld, {}}; }

bool ReadAll(HANDLE file, std::string& buffer) {
  size_t done = 0;
  while (done < buffer.size()) {
    // Each request is capped at 2^30 bytes so its count fits ReadFile's DWORD.
    const DWORD chunk = static_cast<DWORD>(std::min<size_t>(buffer.size() - done, 1u << 30));
    DWORD read = 0;
    // Fewer bytes than the size said means the file changed meanwhile.
    if (!ReadFile(file, buffer.data() + done, chunk, &read, nullptr) || read == 0) return false;
    done += read;
  }
  return true;
}

}  // namespace

FileRead ReadWholeFile(const std::filesystem::path& path, size_t limit) {
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    // Only these two errors mean missing; any other open failure, such as access denied or a
    // sharing conflict, is reported as held.
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Held();
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size) || size.QuadPart < 0) return Held();
  if (static_cast<uint64_t>(size.QuadPart) > limit) return FileRead{FileReadOutcome::kTooLarge, {}};
  // A zero-byte file skips the read loop and comes back as kRead with no bytes.
  FileRead result{FileReadOutcome::kRead, std::string(static_cast<size_t>(size.QuadPart), '\0')};
  if (!ReadAll(file.Get(), result.bytes)) return Held();
  return result;
}
