#ifndef TAVRIN_SERVICES_PASSWORD_RECORD_H_
#define TAVRIN_SERVICES_PASSWORD_RECORD_H_

#include <cstddef>
#include <string>
#include <string_view>

#include "common/secret_string.h"

// One saved password. The password wipes itself when it is released.
struct PasswordRecord {
  std::string id;      // 32 characters
  std::string origin;  // normalised
  std::string username;
  SecretString password;
};

inline constexpr size_t kPasswordIdLength = 32;
inline constexpr size_t kMaxUsernameBytes = 320;
inline constexpr size_t kMaxPasswordBytes = 4096;

// User names of 1 to 320 bytes and passwords of 1 to 4096 bytes of UTF-8, in
// the vault and in offers alike.
inline bool IsValidUsername(std::string_view username) {
  return !username.empty() && username.size() <= kMaxUsernameBytes;
}
inline bool IsValidPassword(std::string_view password) {
  return !password.empty() && password.size() <= kMaxPasswordBytes;
}

#endif  // TAVRIN_SERVICES_PASSWORD_RECORD_H_
