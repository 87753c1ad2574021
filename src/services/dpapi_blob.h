#ifndef TAVRIN_SERVICES_DPAPI_BLOB_H_
#define TAVRIN_SERVICES_DPAPI_BLOB_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string_view>

// The output of a data-protection call: a buffer that the system allocated
// with LocalAlloc. Whatever it holds (sealed or open), it is zero-filled
// before it is freed.
class ScopedDpapiBlob {
 public:
  ScopedDpapiBlob() = default;
  explicit ScopedDpapiBlob(DATA_BLOB blob) : blob_(blob) {}
  ScopedDpapiBlob(ScopedDpapiBlob&& other) noexcept;
  ScopedDpapiBlob& operator=(ScopedDpapiBlob&& other) noexcept;
  ScopedDpapiBlob(const ScopedDpapiBlob&) = delete;
  ScopedDpapiBlob& operator=(const ScopedDpapiBlob&) = delete;
  ~ScopedDpapiBlob() { Reset(); }

  std::span<const uint8_t> bytes() const { return {blob_.pbData, blob_.cbData}; }
  // Zero-fills and frees the buffer now.
  void Reset();

 private:
  DATA_BLOB blob_{};
};

// Seals |data| for the current Windows user (not the machine) with
// |description| and |entropy|, never showing any interface. Nothing when the
// system refuses.
std::optional<ScopedDpapiBlob> ProtectForCurrentUser(std::span<const uint8_t> data,
                                                     const wchar_t* description,
                                                     std::span<const uint8_t> entropy);

// What UnprotectForCurrentUser gives: the opened bytes, or the system's
// reason why there are none.
struct UnprotectedBlob {
  std::optional<ScopedDpapiBlob> plaintext;
  DWORD error = ERROR_SUCCESS;
};
// Opens what ProtectForCurrentUser sealed with the same |entropy|. Nothing
// for another user's blob, other entropy or damaged bytes, or when the
// system cannot open blobs just now.
UnprotectedBlob UnprotectForCurrentUser(std::span<const uint8_t> sealed,
                                        std::span<const uint8_t> entropy);

// Whether |error| from opening a blob lies in the blob itself: damaged or
// foreign bytes ("bad data", "invalid data"), or a seal made with another
// key (another user's or machine's, or other entropy). Such a blob will
// never open for this user. Any other error (the protection service that
// cannot be reached, a lack of memory) may pass, and the same blob may open
// later.
bool IsBlobFault(DWORD error);

#endif  // TAVRIN_SERVICES_DPAPI_BLOB_H_
