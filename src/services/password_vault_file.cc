#include "services/password_vault_file.h"

#include <windows.h>

#include <cstdint>
#include <optional>
#include <span>
#include <string_view>
#include <system_error>

#include "common/file_replace.h"
#include "common/scoped_handle.h"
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

bool ReadAll(HANDLE file, std::span<uint8_t> buffer) {
  while (!buffer.empty()) {
    DWORD read = 0;
    if (!ReadFile(file, buffer.data(), static_cast<DWORD>(buffer.size()), &read, nullptr) ||
        read == 0) {
      return false;
    }
    buffer = buffer.subspan(read);
  }
  return true;
}

}  // namespace

std::filesystem::path PasswordVaultPath(const std::filesystem::path& profile_dir) {
  return profile_dir / L"password-vault.bin";
}

VaultFile ReadPasswordVaultFile(const std::filesystem::path& path) {
  ScopedHandle file(CreateFileW(path.c_str(), GENERIC_READ,
                                FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                                OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file) {
    const DWORD error = GetLastError();
    if (error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND) return {};
    return Unreadable();
  }
  LARGE_INTEGER size{};
  if (!GetFileSizeEx(file.Get(), &size)) return Unreadable();
  if (size.QuadPart == 0) return VaultFile{VaultFileState::kEmpty, {}};
  if (size.QuadPart < 0 || static_cast<uint64_t>(size.QuadPart) > kMaxVaultFileBytes) {
    return Unreadable();
  }
  std::vector<uint8_t> sealed(static_cast<size_t>(size.QuadPart));
  if (!ReadAll(file.Get(), sealed)) return Unreadable();
  std::optional<ScopedDpapiBlob> plaintext = UnprotectForCurrentUser(sealed, Bytes(kVaultEntropy));
  if (!plaintext) return Unreadable();
  std::optional<std::vector<PasswordRecord>> records = ParseVaultJson(plaintext->bytes());
  plaintext->Reset();
  if (!records) return Unreadable();
  return VaultFile{VaultFileState::kRead, std::move(*records)};
}

bool WritePasswordVaultFile(const std::filesystem::path& path,
                            const std::vector<PasswordRecord>& records) {
  // What the reader would not take back is not written: the records beyond
  // it would be lost at the next start.
  if (records.size() > kMaxVaultRecords) return false;
  SecretString plaintext = WriteVaultJson(records);
  if (plaintext.empty()) return false;
  std::optional<ScopedDpapiBlob> sealed =
      ProtectForCurrentUser(Bytes(plaintext.view()), kVaultDescription, Bytes(kVaultEntropy));
  plaintext.Wipe();
  if (!sealed || sealed->bytes().size() > kMaxVaultFileBytes) return false;
  std::error_code ignored;
  std::filesystem::create_directories(path.parent_path(), ignored);
  const std::span<const uint8_t> blob = sealed->bytes();
  return ReplaceFileContents(
      path, std::string_view(reinterpret_cast<const char*>(blob.data()), blob.size()));
}

bool SetUnreadableVaultAside(const std::filesystem::path& path) {
  if (MoveUnreadableFileAside(path)) return true;
  // A vault that is gone meanwhile needs no copy.
  const DWORD error = GetLastError();
  return error == ERROR_FILE_NOT_FOUND || error == ERROR_PATH_NOT_FOUND;
}
