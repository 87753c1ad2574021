// The vault in memory, `passwords`, and the sealed file behind it. Every
// change rewrites the whole file; a change that cannot be saved is undone.
//
// The file is never replaced by less than it holds: a file that was not read
// whole (damaged, foreign, or with entries left out) is set aside by the
// first save, and a file that could not be read just now is read again
// before the first change, every change being refused while it still cannot
// be.

#include <algorithm>
#include <utility>

#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "common/random_id.h"
#include "services/password_vault_file.h"

void TavrinHandler::LoadPasswordVault() {
  VaultFile file = ReadPasswordVaultFile(PasswordVaultPath(GetProfileDir()));
  passwords = std::move(file.records);
  passwordVaultFile = file.state;
}

bool TavrinHandler::LoadHeldPasswordVault() {
  if (passwordVaultFile != VaultFileState::kHeld) return true;
  // Every change was refused meanwhile, so the vault is as empty as the
  // first read left it, and this read fills it as the first would have.
  LoadPasswordVault();
  return passwordVaultFile != VaultFileState::kHeld;
}

bool TavrinHandler::SavePasswordVault() {
  const bool set_aside = passwordVaultFile == VaultFileState::kUnreadable ||
                         passwordVaultFile == VaultFileState::kReadInPart;
  if (!WritePasswordVaultFile(PasswordVaultPath(GetProfileDir()), passwords,
                              set_aside ? OldContents::kSetAside : OldContents::kDropped)) {
    return false;
  }
  passwordVaultFile = VaultFileState::kRead;
  return true;
}

bool TavrinHandler::SavePasswordRecord(const std::string& origin, const std::string& username,
                                       SecretString password) {
  if (!LoadHeldPasswordVault()) return false;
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
