#ifndef TAVRIN_BRIDGE_VAULT_BRIDGE_TEST_SUPPORT_H_
#define TAVRIN_BRIDGE_VAULT_BRIDGE_TEST_SUPPORT_H_

#include <filesystem>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "common/json_util.h"
#include "common/test_folder.h"
#include "include/cef_parser.h"
#include "services/vault_test_support.h"

// The bridge's test process, with helpers for the vault in its profile
// folder.
class VaultBridgeTest : public BridgeTest {
 protected:
  std::filesystem::path VaultPath() const { return profile_folder_ / L"password-vault.bin"; }

  // Seals |entries_json| (a JSON array) into the vault file, as the browser
  // would have saved it; the next start loads it.
  void WriteVault(const std::string& entries_json) {
    const std::string sealed = SealForTest(entries_json, kTestVaultEntropy);
    ASSERT_FALSE(sealed.empty());
    WriteVaultFile(sealed);
  }
  // |bytes| as the vault file.
  void WriteVaultFile(const std::string& bytes) {
    std::filesystem::create_directories(profile_folder_);
    TestFolder::Write(VaultPath(), bytes);
  }

  // The interface page's "listPasswords" as "origin username" lines, and the
  // ids in the same order.
  std::string ListedPairs() {
    std::string pairs;
    for (const auto& [id, pair] : Listed()) pairs += pair + "\n";
    return pairs;
  }
  std::vector<std::string> ListedIds() {
    std::vector<std::string> ids;
    for (const auto& [id, pair] : Listed()) ids.push_back(id);
    return ids;
  }

  std::string SavePassword(const std::string& origin, const std::string& username,
                           const std::string& password) {
    CefRefPtr<CefDictionaryValue> request = CefDictionaryValue::Create();
    request->SetString("action", "savePassword");
    request->SetString("origin", origin);
    request->SetString("username", username);
    request->SetString("password", password);
    return Ask(ui(), CefWriteJSON(DictionaryToValue(request), JSON_WRITER_DEFAULT));
  }

  std::string GetPassword(const std::string& id) {
    return Ask(ui(), R"({"action":"getPassword","id":")" + id + R"("})");
  }

 private:
  std::vector<std::pair<std::string, std::string>> Listed() {
    std::vector<std::pair<std::string, std::string>> listed;
    CefRefPtr<CefValue> list =
        CefParseJSON(Ask(ui(), R"({"action":"listPasswords"})"), JSON_PARSER_RFC);
    if (!list || list->GetType() != VTYPE_LIST) {
      ADD_FAILURE() << "listPasswords did not answer a list";
      return listed;
    }
    for (size_t i = 0; i < list->GetList()->GetSize(); ++i) {
      CefRefPtr<CefDictionaryValue> entry = list->GetList()->GetDictionary(i);
      EXPECT_EQ(entry->GetSize(), 3u) << "id, origin and user name only";
      listed.emplace_back(
          entry->GetString("id").ToString(),
          entry->GetString("origin").ToString() + " " + entry->GetString("username").ToString());
    }
    return listed;
  }
};

#endif  // TAVRIN_BRIDGE_VAULT_BRIDGE_TEST_SUPPORT_H_
