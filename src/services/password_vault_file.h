#ifndef TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_
#define TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_

#include <cstddef>
#include <filesystem>
#include <vector>

#include "common/file_replace.h"
#include "services/password_record.h"

// The vault on disk: "password-vault.bin" in the profile folder, exactly the
// blob that the system's data protection made of the vault's plaintext for
// the current Windows user, with the vault's description and entropy.

// Files read and blobs written, at most.
inline constexpr size_t kMaxVaultFileBytes = 4194304;

std::filesystem::path PasswordVaultPath(const std::filesystem::path& profile_dir);

// What a read found, and so what the first save must do with the file. A
// file that holds records the vault did not load is never simply replaced.
enum class VaultFileState {
  kMissing,
  kEmpty,
  // Every entry became a record.
  kRead,
  // Read, but entries were left out: those beyond the first 1000 positions,
  // or invalid ones. The first save sets the file aside, keeping them.
  kReadInPart,
  // There, with bytes in it, and not a vault that this user can open: over
  // the size limit, sealed by someone else or with other entropy, damaged,
  // or not a JSON array inside. The first save sets it aside.
  kUnreadable,
  // There, but not readable just now: held open by another program, access
  // denied, a read error, or the data protection failing for a reason that
  // does not lie in the blob (see IsBlobFault). Nothing was loaded, so it is
  // neither set aside nor replaced until a later read succeeds.
  kHeld,
};

struct VaultFile {
  VaultFileState state = VaultFileState::kMissing;
  std::vector<PasswordRecord> records;  // the valid ones, when read
};

VaultFile ReadPasswordVaultFile(const std::filesystem::path& path);

// Seals |records| and replaces the file through a temporary one, creating the
// folder first; with OldContents::kSetAside, the file there is first set
// aside as an unreadable copy (SetUnreadableFileAside). False on any failure,
// and for a vault that could not be read back (more records or a bigger blob
// than the reader takes); the file then keeps its content and its place.
bool WritePasswordVaultFile(const std::filesystem::path& path,
                            const std::vector<PasswordRecord>& records,
                            OldContents old = OldContents::kDropped);

#endif  // TAVRIN_SERVICES_PASSWORD_VAULT_FILE_H_
