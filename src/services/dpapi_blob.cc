/*
 * Wraps the Windows data-protection calls so that their LocalAlloc buffers are wiped and freed by
 * ScopedDpapiBlob. Inputs too long for a DWORD length are refused before any call is made, and a
 * failed open keeps the system's error so that IsBlobFault can sort it.
 */
#include "services/dpapi_blob.h"

#include <windows.h>

#include <dpapi.h>

#include <limits>
#include <utility>

namespace {

// The calls take mutable blobs but never write through the input ones.
DATA_BLOB InputBlob(std::span<const uint8_t> bytes) {
  // Called only after FitsInBlob has passed, so the length cast never truncates; an empty span
  // gives a zero length.
  return DATA_BLOB{static_cast<DWORD>(bytes.size()), const_cast<BYTE*>(bytes.data())};
}

bool FitsInBlob(std::span<const uint8_t> bytes) {
  return bytes.size() <= std::numeric_limits<DWORD>::max();
}

}  // namespace

ScopedDpapiBlob::ScopedDpapiBlob(ScopedDpapiBlob&& other) noexcept
    : blob_(std::exchange(other.blob_, DATA_BLOB{})) {}

// The self check keeps Reset from freeing the buffer that is about to be taken over.
ScopedDpapiBlob& ScopedDpapiBlob::operator=(ScopedDpapiBlob&& other) noexcept {
  if (this != &other) {
    Reset();
    blob_ = std::exchange(other.blob_, DATA_BLOB{});
  }
  return *this;
}

void ScopedDpapiBlob::Reset() {
  if (blob_.pbData) {
    // The buffer is zero-filled before LocalFree because it may hold opened plaintext.
    SecureZeroMemory(blob_.pbData, blob_.cbData);
    LocalFree(blob_.pbData);
  }
  // Clearing the fields makes a second Reset, or the destructor after one, do nothing.
  blob_ = DATA_BLOB{};
}

std::optional<ScopedDpapiBlob> ProtectForCurrentUser(std::span<const uint8_t> data,
                                                     const wchar_t* description,
                                                     std::span<const uint8_t> entropy) {
  if (!FitsInBlob(data) || !FitsInBlob(entropy)) return std::nullopt;
  DATA_BLOB input = InputBlob(data);
  DATA_BLOB extra = InputBlob(entropy);
  DATA_BLOB output{};
  if (!CryptProtectData(&input, description, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                        &output)) {
    return std::nullopt;
  }
  // Ownership of the buffer the system allocated passes to the wrapper here.
  return ScopedDpapiBlob(output);
}

UnprotectedBlob UnprotectForCurrentUser(std::span<const uint8_t> sealed,
                                        std::span<const uint8_t> entropy) {
  if (!FitsInBlob(sealed) || !FitsInBlob(entropy)) return {std::nullopt, ERROR_INVALID_DATA};
  DATA_BLOB input = InputBlob(sealed);
  DATA_BLOB extra = InputBlob(entropy);
  DATA_BLOB output{};
  if (!CryptUnprotectData(&input, nullptr, &extra, nullptr, nullptr, CRYPTPROTECT_UI_FORBIDDEN,
                          &output)) {
    // GetLastError is read right after the failed call, before anything else can change it.
    return {std::nullopt, GetLastError()};
  }
  return {ScopedDpapiBlob(output), ERROR_SUCCESS};
}

bool IsBlobFault(DWORD error) {
  // The data-protection functions report a bad blob as a Win32 code or as a
  // cryptographic provider's code.
  switch (error) {
    case ERROR_INVALID_DATA:
    // The NTE codes are HRESULTs; the cast lets them be compared with the DWORD that GetLastError
    // reports.
    case static_cast<DWORD>(NTE_BAD_DATA):
    case static_cast<DWORD>(NTE_BAD_KEY):
    case static_cast<DWORD>(NTE_BAD_KEY_STATE):
      return true;
    default:
      return false;
  }
}
