// The vault in memory, `passwords`, and the sealed file behind it. Every
// change rewrites the whole file; a change that cannot be saved is undone.

#include <algorithm>
#include <utility>

#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "common/random_id.h"
#include "services/password_vault_file.h"

void TavrinHandler::LoadPasswordVault() {
  VaultFile file = ReadPasswordVaultFile(PasswordVaultPath(GetProfileDir()));
  passwords = std::move(file.records);
  passwordVaultUnreadable = file.state == VaultFileState::kUnreadable;
}

bool TavrinHandler::SavePasswordVault() {
  const std::filesystem::path path = PasswordVaultPath(GetProfileDir());
  // A vault that could not be read is kept, never overwritten.
  if (passwordVaultUnreadable) {
    if (!SetUnreadableVaultAside(path)) return false;
    passwordVaultUnreadable = false;
  }
  return WritePasswordVaultFile(path, passwords);
}

bool TavrinHandler::SavePasswordRecord(const std::string& origin, const std::string& username,
                                       SecretString password) {
  const auto same_pair = std::find_if(passwords.begin(), passwords.end(), [&](const auto& record) {
    return record.origin == origin && record.username == username;
  });
  if (same_pair != passwords.end()) {
    // The record keeps its place and id; the password it had comes back when
    // the new one cannot be saved. Each password that goes is wiped.
    SecretString old_password = std::move(same_pair->password);
    same_pair->password = std::move(password);
    if (SavePasswordVault()) return true;
    same_pair->password = std::move(old_password);
    return false;
  }
  std::string id = RandomHexId();
  if (id.empty()) return false;
  passwords.push_back(PasswordRecord{std::move(id), origin, username, std::move(password)});
  if (SavePasswordVault()) return true;
  passwords.pop_back();
  return false;
}
