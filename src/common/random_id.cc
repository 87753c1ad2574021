#include "common/random_id.h"

#include <windows.h>

#include <bcrypt.h>

std::string RandomHexId() {
  unsigned char bytes[16];
  if (BCryptGenRandom(nullptr, bytes, sizeof(bytes), BCRYPT_USE_SYSTEM_PREFERRED_RNG) != 0) {
    return {};
  }
  static constexpr char kDigits[] = "0123456789abcdef";
  std::string id;
  id.reserve(sizeof(bytes) * 2);
  for (unsigned char value : bytes) {
    id += kDigits[value >> 4];
    id += kDigits[value & 0x0F];
  }
  SecureZeroMemory(bytes, sizeof(bytes));
  return id;
}
