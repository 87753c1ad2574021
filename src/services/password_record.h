#ifndef TAVRIN_SERVICES_PASSWORD_RECORD_H_
#define TAVRIN_SERVICES_PASSWORD_RECORD_H_

#include <string>

// One saved password. The password is wiped before the record is released.
struct PasswordRecord {
  std::string id;      // 32 characters
  std::string origin;  // normalised
  std::string username;
  std::string password;
};

#endif  // TAVRIN_SERVICES_PASSWORD_RECORD_H_
