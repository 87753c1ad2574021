#include "common/atomic_file.h"

#include <windows.h>

#include <algorithm>

#include "common/scoped_handle.h"

namespace {

bool WriteAll(HANDLE file, std::span<const uint8_t> data) {
  // WriteFile takes at most a DWORD per call; large writes go in pieces.
  constexpr size_t kPiece = 1u << 30;
  while (!data.empty()) {
    const DWORD wanted = static_cast<DWORD>(std::min(data.size(), kPiece));
    DWORD written = 0;
    if (!WriteFile(file, data.data(), wanted, &written, nullptr) || written == 0) return false;
    data = data.subspan(written);
  }
  return true;
}

}  // namespace

bool WriteFileAtomically(const std::filesystem::path& path, std::span<const uint8_t> data) {
  std::filesystem::path temporary = path;
  temporary += L".tmp";
  ScopedHandle file(CreateFileW(temporary.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) return false;
  // Flushed before the move, so a crash can never leave a short file behind
  // the new name.
  bool written = WriteAll(file.Get(), data) && FlushFileBuffers(file.Get());
  written = file.Close() && written;
  if (written && MoveFileExW(temporary.c_str(), path.c_str(),
                             MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH)) {
    return true;
  }
  DeleteFileW(temporary.c_str());
  return false;
}
