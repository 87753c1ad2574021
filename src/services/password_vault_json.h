#ifndef TAVRIN_SERVICES_PASSWORD_VAULT_JSON_H_
#define TAVRIN_SERVICES_PASSWORD_VAULT_JSON_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "common/secret_string.h"
#include "services/password_record.h"

// The vault's plaintext: one JSON array with an object per record, in vault
// order, each with the string members "id", "origin", "username" and
// "password", written compactly.

// Entries read from a vault, at most; later ones are never looked at.
inline constexpr size_t kMaxVaultRecords = 1000;

// The plaintext of |records|; empty when it cannot be written.
SecretString WriteVaultJson(const std::vector<PasswordRecord>& records);

struct ParsedVault {
  std::vector<PasswordRecord> records;
  // Every entry of the array became a record: none lay beyond the first
  // 1000 positions, and none was skipped.
  bool whole = true;
};

// The valid records among the first 1000 positions of the JSON array in
// |json| (UTF-8), in order; nothing when |json| is not one strict JSON array.
// A record is valid with an id of 32 bytes (of any characters), an http(s)
// origin, which is kept normalised, and a user name and password within
// their limits; other entries are skipped.
std::optional<ParsedVault> ParseVaultJson(std::span<const uint8_t> json);

#endif  // TAVRIN_SERVICES_PASSWORD_VAULT_JSON_H_
