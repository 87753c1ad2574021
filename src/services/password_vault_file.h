#ifndef TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_
#define TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_

#include <cstddef>
#include <filesystem>
#include <vector>

#include "services/password_record.h"

// The vault on disk: "password-vault.bin" in the profile folder, exactly the
// blob that the system's data protection made of the vault's plaintext for
// the current Windows user, with the vault's description and entropy.

// Files read and blobs written, at most.
inline constexpr size_t kMaxVaultFileBytes = 4194304;

std::filesystem::path PasswordVaultPath(const std::filesystem::path& profile_dir);

enum class VaultFileState {
  kMissing,
  kEmpty,
  // There, with bytes in it, and not a vault that this user can open: over
  // the size limit, unreadable, sealed by someone else or damaged, or not a
  // JSON array inside.
  kUnreadable,
  kRead,
};

struct VaultFile {
  VaultFileState state = VaultFileState::kMissing;
  std::vector<PasswordRecord> records;  // the valid ones, when read
};

VaultFile ReadPasswordVaultFile(const std::filesystem::path& path);

// Seals |records| and replaces the file through a temporary one, creating the
// folder first. False on any failure, and for a vault that could not be read
// back (more records or a bigger blob than the reader takes); the file then
// keeps its content.
bool WritePasswordVaultFile(const std::filesystem::path& path,
                            const std::vector<PasswordRecord>& records);

// Moves an unreadable vault to the same name with ".unreadable" appended,
// replacing an older copy there, so that the next write cannot destroy it.
// True when it was moved or is no longer there.
bool SetUnreadableVaultAside(const std::filesystem::path& path);

#endif  // TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_
