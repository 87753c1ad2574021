#ifndef TAVRIN_SERVICES_VAULT_TEST_SUPPORT_H_
#define TAVRIN_SERVICES_VAULT_TEST_SUPPORT_H_

#include <windows.h>

#include <dpapi.h>

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

// The vault's seal as the system's data protection makes it, called directly
// so that tests craft and open vault files without the code under test.

inline constexpr std::string_view kTestVaultEntropy = "Ovenbird-Lock-93";

// Seals |plaintext| for the current user with |entropy| (none when empty);
// empty when the call fails.
inline std::string SealForTest(std::string_view plaintext, std::string_view entropy) {
  DATA_BLOB input{static_cast<DWORD>(plaintext.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(plaintext.data()))};
  DATA_BLOB extra{static_cast<DWORD>(entropy.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
  DATA_BLOB output{};
  if (!CryptProtectData(&input, L"test vault", entropy.empty() ? nullptr : &extra, nullptr, nullptr,
                        CRYPTPROTECT_UI_FORBIDDEN, &output)) {
    return {};
  }
  std::string sealed(reinterpret_cast<const char*>(output.pbData), output.cbData);
  LocalFree(output.pbData);
  return sealed;
}

// What |sealed| holds when opened with |entropy| (none when empty), and its
// description; nothing when it does not open.
struct OpenedBlob {
  std::string plaintext;
  std::wstring description;
};
inline std::optional<OpenedBlob> OpenForTest(std::string_view sealed, std::string_view entropy) {
  DATA_BLOB input{static_cast<DWORD>(sealed.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(sealed.data()))};
  DATA_BLOB extra{static_cast<DWORD>(entropy.size()),
                  reinterpret_cast<BYTE*>(const_cast<char*>(entropy.data()))};
  DATA_BLOB output{};
  LPWSTR description = nullptr;
  if (!CryptUnprotectData(&input, &description, entropy.empty() ? nullptr : &extra, nullptr,
                          nullptr, CRYPTPROTECT_UI_FORBIDDEN, &output)) {
    return std::nullopt;
  }
  OpenedBlob opened{std::string(reinterpret_cast<const char*>(output.pbData), output.cbData),
                    description ? std::wstring(description) : std::wstring()};
  LocalFree(output.pbData);
  LocalFree(description);
  return opened;
}

// One vault entry as JSON text.
inline std::string VaultEntryJson(std::string_view id, std::string_view origin,
                                  std::string_view username, std::string_view password) {
  std::string json = "{\"id\":\"";
  json.append(id).append("\",\"origin\":\"").append(origin);
  json.append("\",\"username\":\"").append(username);
  json.append("\",\"password\":\"").append(password).append("\"}");
  return json;
}

// "[a,b,...]" of the entries' JSON texts.
inline std::string JsonArray(std::initializer_list<std::string> entries) {
  std::string json = "[";
  for (const std::string& entry : entries) {
    if (json.size() > 1) json += ",";
    json += entry;
  }
  return json += "]";
}

// |prefix| followed by |number| in decimal.
inline std::string Numbered(std::string_view prefix, int number) {
  std::string text(prefix);
  return text += std::to_string(number);
}

// A 32-character id that tells entries apart by |number|.
inline std::string TestVaultId(int number) {
  const std::string digits = std::to_string(number);
  std::string id(32 - digits.size(), '0');
  return id.append(digits);
}

#endif  // TAVRIN_SERVICES_VAULT_TEST_SUPPORT_H_
