/*
 * Hashes an installer that is already open with the Windows CNG SHA-256 provider and renames it
 * through the same handle, so the file is never reopened between its verification and its launch.
 */
#include "services/locked_installer.h"

#include <bcrypt.h>

#include <algorithm>
#include <cstddef>
#include <vector>

#include "common/ascii.h"
#include "common/hex_text.h"
#include "common/scoped_bcrypt.h"

namespace {

constexpr DWORD kPieceBytes = 65536;

}  // namespace

bool VerifyInstallerSha256(HANDLE file, std::string_view expected) {
  ScopedAlgorithm algorithm;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(algorithm.Receive(), BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return false;
  }
  DWORD object_length = 0;
  ULONG written = 0;
  if (!BCRYPT_SUCCESS(BCryptGetProperty(algorithm.Get(), BCRYPT_OBJECT_LENGTH,
                                        reinterpret_cast<PUCHAR>(&object_length),
                                        sizeof(object_length), &written, 0))) {
    return false;
  }
  // ScopedHash is declared after the buffer for the hash object, so the hash is destroyed before
  // the memory it uses.
  std::vector<UCHAR> hash_object(object_length);
  ScopedHash hash;
  if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.Get(), hash.Receive(), hash_object.data(),
                                       object_length, nullptr, 0, 0))) {
    return false;
  }
  LARGE_INTEGER start = {};
  // Seeking to the start lets each call hash the whole file, whatever an earlier read left behind.
  if (!SetFilePointerEx(file, start, nullptr, FILE_BEGIN)) return false;
  std::vector<UCHAR> piece(kPieceBytes);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file, piece.data(), kPieceBytes, &read, nullptr)) return false;
    if (read > 0 && !BCRYPT_SUCCESS(BCryptHashData(hash.Get(), piece.data(), read, 0))) {
      return false;
    }
    // A short read ends the loop. A file of 65537 bytes takes one full piece and then one byte; a
    // file of exactly 65536 bytes takes one full piece and then a zero-byte read that hashes
    // nothing.
    if (read < kPieceBytes) break;
  }
  UCHAR digest[32];
  if (!BCRYPT_SUCCESS(BCryptFinishHash(hash.Get(), digest, sizeof(digest), 0))) return false;
  // An expected string of any length other than 64 never equals the 64-digit result.
  return LowerHex(digest, sizeof(digest)) == AsciiLower(expected);
}

// The rename through the handle needs DELETE access. Sharing for reading only keeps other openers
// from writing, deleting or renaming the file. A missing file leaves the handle invalid.
LockedInstaller::LockedInstaller(const std::wstring& path)
    : file_(CreateFileW(path.c_str(), GENERIC_READ | DELETE, FILE_SHARE_READ, nullptr,
                        OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr)) {}

bool LockedInstaller::VerifySha256(std::string_view expected) const {
  return IsOpen() && VerifyInstallerSha256(file_.Get(), expected);
}

bool LockedInstaller::MoveTo(const std::wstring& target) {
  if (!IsOpen()) return false;
  // The rename goes through the open handle, so the file is never let go.
  const size_t name_bytes = target.size() * sizeof(wchar_t);
  // Room for the structure up to its name, then the name, then a terminating zero that the
  // vector's value-initialisation supplies; a 10-character target needs 20 bytes for its name plus
  // 2 for the zero.
  std::vector<std::byte> buffer(offsetof(FILE_RENAME_INFO, FileName) + name_bytes +
                                sizeof(wchar_t));
  auto* rename = reinterpret_cast<FILE_RENAME_INFO*>(buffer.data());
  rename->ReplaceIfExists = TRUE;
  rename->RootDirectory = nullptr;
  rename->FileNameLength = static_cast<DWORD>(name_bytes);
  std::copy(target.begin(), target.end(), rename->FileName);
  return SetFileInformationByHandle(file_.Get(), FileRenameInfo, rename,
                                    static_cast<DWORD>(buffer.size())) != FALSE;
}
