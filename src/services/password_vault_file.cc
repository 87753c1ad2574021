/*
 * Reads and writes the sealed vault file. A read loads the whole file up to kMaxVaultFileBytes,
 * opens it with the current user's data protection and the vault entropy, and parses the JSON. It
 * then reports a VaultFileState that tells the first save whether to set the file aside. A write
 * does the reverse and refuses any vault that the reader would not take back whole.
 */
#include "services/password_vault_file.h"

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "common/file_read.h"
#include "common/secret_string.h"
#include "services/dpapi_blob.h"
#include "services/password_vault_json.h"

namespace {

constexpr wchar_t kVaultDescription[] = L"Tavrin password vault";
// Optional entropy of the seal; part of the file format, not a secret.
constexpr std::string_view kVaultEntropy = "Ovenbird-Lock-93";

std::span<const uint8_t> Bytes(std::string_view text) {
  return {reinterpret_cast<const uint8_t*>(text.data()), text.size()};
}

VaultFile Unreadable() { return VaultFile{VaultFileState::kUnreadable, {}}; }
VaultFile Held() { return VaultFile{VaultFileState::kHeld, {}}; }

}  // namespace

std::filesystem::path PasswordVaultPath(const std::filesystem::path& profile_dir) {
  return profile_dir / L"password-vault.bin";
}

VaultFile ReadPasswordVaultFile(const std::filesystem::path& path) {
  const FileRead file = ReadWholeFile(path, kMaxVaultFileBytes);
  switch (file.outcome) {
    case FileReadOutcome::kMissing:
      return {};
    case FileReadOutcome::kHeld:
      return Held();
    case FileReadOutcome::kTooLarge:
      return Unreadable();
    case FileReadOutcome::kRead:
      break;
  }
  // A zero-length file is kEmpty, not unreadable, so the first save replaces it without setting it
  // aside.
  if (file.bytes.empty()) return VaultFile{VaultFileState::kEmpty, {}};
  UnprotectedBlob opened = UnprotectForCurrentUser(Bytes(file.bytes), Bytes(kVaultEntropy));
  // IsBlobFault splits failures: a fault in the blob makes the file unreadable, while anything
  // else, such as an unavailable service or a lack of memory, holds it for a later read.
  if (!opened.plaintext) return IsBlobFault(opened.error) ? Unreadable() : Held();
  std::optional<ParsedVault> parsed = ParseVaultJson(opened.plaintext->bytes());
  // The opened plaintext is wiped before either return that follows, whether or not it parsed.
  opened.plaintext->Reset();
  if (!parsed) return Unreadable();
  return VaultFile{parsed->whole ? VaultFileState::kRead : VaultFileState::kReadInPart,
                   std::move(parsed->records)};
}

bool WritePasswordVaultFile(const std::filesystem::path& path,
                            const std::vector<PasswordRecord>& records, OldContents old) {
  // What the reader would not take back is not written: the records beyond
  // it would be lost at the next start.
  if (records.size() > kMaxVaultRecords) return false;
  SecretString plaintext = WriteVaultJson(records);
  if (plaintext.empty()) return false;
  std::optional<ScopedDpapiBlob> sealed =
      ProtectForCurrentUser(Bytes(plaintext.view()), kVaultDescription, Bytes(kVaultEntropy));
  plaintext.Wipe();
  // The reader takes no more than kMaxVaultFileBytes, so a bigger blob would come back as too
  // large.
  if (!sealed || sealed->bytes().size() > kMaxVaultFileBytes) return false;
  std::error_code ignored;
  // A failure here surfaces as ReplaceFileContents failing.
  std::filesystem::create_directories(path.parent_path(), ignored);
  const std::span<const uint8_t> blob = sealed->bytes();
  return ReplaceFileContents(
      path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()), old);
}
