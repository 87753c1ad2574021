/*
 * Hashes a file with the Windows CNG SHA-256 provider. It opens the algorithm, sizes and creates a
 * hash object, then feeds the file in 256 KiB reads until ReadFile reports zero bytes. Any failing
 * step returns an empty string. VerifyFileSha256 treats an empty string as no match, so an empty
 * expected text never passes.
 */
#include "local_ai/file_sha256.h"

#include <windows.h>
#include <bcrypt.h>

#include <vector>

#include "common/hex_text.h"
#include "common/scoped_bcrypt.h"
#include "common/scoped_handle.h"

namespace {

constexpr DWORD kChunkBytes = 262'144;

}  // namespace

std::string FileSha256Hex(const std::wstring& path) {
  ScopedAlgorithm algorithm;
  if (!BCRYPT_SUCCESS(
          BCryptOpenAlgorithmProvider(algorithm.Receive(), BCRYPT_SHA256_ALGORITHM, nullptr, 0))) {
    return {};
  }
  DWORD objectLength = 0;
  ULONG written = 0;
  if (!BCRYPT_SUCCESS(BCryptGetProperty(algorithm.Get(), BCRYPT_OBJECT_LENGTH,
                                        reinterpret_cast<PUCHAR>(&objectLength),
                                        sizeof(objectLength), &written, 0)) ||
      written != sizeof(objectLength)) {
    return {};
  }
  // The hash object's memory is supplied by the caller. Declared before ScopedHash, this vector is
  // destroyed after it, so it outlives the hash.
  std::vector<UCHAR> hashObject(objectLength);
  ScopedHash hash;
  if (!BCRYPT_SUCCESS(BCryptCreateHash(algorithm.Get(), hash.Receive(), hashObject.data(),
                                       objectLength, nullptr, 0, 0))) {
    return {};
  }

  // Sharing read and write lets the open succeed while another handle still has the file open for
  // writing.
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                nullptr, OPEN_EXISTING, FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
  if (!file) return {};
  std::vector<UCHAR> buffer(kChunkBytes);
  for (;;) {
    DWORD read = 0;
    if (!ReadFile(file.Get(), buffer.data(), kChunkBytes, &read, nullptr)) return {};
    if (read == 0) break;
    if (!BCRYPT_SUCCESS(BCryptHashData(hash.Get(), buffer.data(), read, 0))) return {};
  }

  // SHA-256 yields 32 bytes, which LowerHex turns into 64 characters.
  UCHAR digest[32];
  if (!BCRYPT_SUCCESS(BCryptFinishHash(hash.Get(), digest, sizeof(digest), 0))) return {};
  return LowerHex(digest, sizeof(digest));
}

bool VerifyFileSha256(const std::wstring& path, std::string_view expected) {
  const std::string digest = FileSha256Hex(path);
  return !digest.empty() && digest == expected;
}
