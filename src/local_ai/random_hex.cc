/*
 * Fills buffers from the system's preferred CNG random generator and turns such bytes into
 * lowercase hexadecimal text.
 */
#include "local_ai/random_hex.h"

#include <windows.h>
#include <bcrypt.h>

#include <climits>
#include <vector>

#include "common/hex_text.h"

bool RandomBytes(void* out, size_t count) {
  // BCryptGenRandom takes a ULONG count, so larger requests fail instead of being silently
  // truncated.
  if (count > ULONG_MAX) return false;
  return BCRYPT_SUCCESS(BCryptGenRandom(nullptr, static_cast<PUCHAR>(out),
                                        static_cast<ULONG>(count),
                                        BCRYPT_USE_SYSTEM_PREFERRED_RNG));
}

std::string RandomHex(size_t count) {
  // RandomHex(24) gives 48 characters; a count of 0 yields an empty string.
  std::vector<unsigned char> bytes(count);
  if (!RandomBytes(bytes.data(), count)) return {};
  return LowerHex(bytes.data(), count);
}
