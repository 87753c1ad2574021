/*
 * Tests the vault file's reader and writer against real files in a test folder. A table of sealed
 * and unsealed contents checks each read state and which entries survive. Other tests check the
 * 1000-position limit, the exact JSON and seal written, refusals that leave the old file and no
 * temporary behind, and the numbered set-aside copies. Imports of CryptUnprotectData and LocalFree
 * are patched around single reads, to force data-protection errors and to inspect buffers as they
 * are freed.
 */
#include "services/password_vault_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <dpapi.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "common/import_patch_test_support.h"
#include "common/scoped_handle.h"
#include "common/test_folder.h"
#include "services/vault_test_support.h"

namespace {

// Keeps the last three characters of each 32-character id, each followed by a space: ids 2 and 5
// give "002 005 ", and an id of 32 z letters gives "zzz ".
std::string Ids(const std::vector<PasswordRecord>& records) {
  std::string ids;
  for (const PasswordRecord& record : records) ids += record.id.substr(29) + " ";
  return ids;
}

// A JSON array of |count| valid entries numbered from 1; the entries named in
// |invalid| have an empty password instead.
std::string ValidEntries(int count, const std::vector<int>& invalid = {}) {
  // An empty password fails IsValidPassword, so each listed entry is dropped on reading and the
  // vault is read only in part.
  std::string json = "[";
  for (int n = 1; n <= count; ++n) {
    const bool bad = std::find(invalid.begin(), invalid.end(), n) != invalid.end();
    if (n > 1) json += ",";
    json += VaultEntryJson(TestVaultId(n), "https://site.example", Numbered("user", n),
                           bad ? "" : "pw");
  }
  return json += "]";
}

class PasswordVaultFileTest : public testing::Test {
 protected:
  TestFolder folder_{L"vault-file"};
  // Each test gets its own folder, and the vault path inside it is derived by the same function
  // that the program uses.
  std::filesystem::path vault_ = PasswordVaultPath(folder_.path());
};

TEST_F(PasswordVaultFileTest, TheVaultLiesInTheProfileFolder) {
  EXPECT_EQ(vault_, folder_.path() / L"password-vault.bin");
}

TEST_F(PasswordVaultFileTest, LoadsOnlyWhatItCanOpenAndKeepsOnlyValidEntries) {
  const std::string one = VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "pw");
  const auto entry = [](int number, const std::string& origin, const std::string& username,
                        const std::string& password) {
    return VaultEntryJson(TestVaultId(number), origin, username, password);
  };
  const auto sealed = [](const std::string& plaintext) {
    return SealForTest(plaintext, kTestVaultEntropy);
  };
  const std::string sealed_one = sealed(JsonArray({one}));
  ASSERT_FALSE(sealed_one.empty());
  // Ids one character short of 32 and one character over it, to probe both sides of the length.
  const std::string id31 = TestVaultId(31).substr(1);
  const std::string id33 = TestVaultId(33).append("0");
  const std::string hexless_id(32, 'z');
  // A password given as the number 7, so that one field is not a string.
  const std::string non_string_password =
      R"({"id":")" + TestVaultId(2) +
      R"(","origin":"https://a.example","username":"u","password":7})";

  struct Case {
    const char* name;
    std::optional<std::string> file;  // nothing: no file at all
    VaultFileState state;
    std::string ids;  // the last three digits of each loaded id
  };
  // Tracing the lengths case: entries 2 (a 320-byte name) and 5 (a 4096-byte password) sit at the
  // limits and are kept, while the other four are dropped, so the state is kReadInPart with ids
  // "002 005 ". Two entries with the same origin and user name are both kept, and that read is
  // whole.
  const Case cases[] = {
      {"no file", std::nullopt, VaultFileState::kMissing, ""},
      {"empty file", "", VaultFileState::kEmpty, ""},
      {"over 4 MiB", std::string(4194305, 'x'), VaultFileState::kUnreadable, ""},
      {"sealed without entropy", SealForTest(JsonArray({one}), ""), VaultFileState::kUnreadable,
       ""},
      {"sealed with other entropy", SealForTest(JsonArray({one}), "Ovenbird-Lock-94"),
       VaultFileState::kUnreadable, ""},
      {"truncated blob", sealed_one.substr(0, sealed_one.size() - 7), VaultFileState::kUnreadable,
       ""},
      {"not sealed", JsonArray({one}), VaultFileState::kUnreadable, ""},
      {"an object", sealed(R"({"0":)" + one + "}"), VaultFileState::kUnreadable, ""},
      {"a trailing comma", sealed("[" + one + ",]"), VaultFileState::kUnreadable, ""},
      {"an empty array", sealed("[]"), VaultFileState::kRead, ""},
      {"one entry", sealed_one, VaultFileState::kRead, "001 "},
      {"id lengths 31, 32 and 33, and 32 letters that are not hexadecimal",
       sealed(JsonArray({VaultEntryJson(id31, "https://a.example", "u", "p"),
                         entry(32, "https://a.example", "u", "p"),
                         VaultEntryJson(id33, "https://a.example", "u", "p"),
                         VaultEntryJson(hexless_id, "https://a.example", "u", "p")})),
       VaultFileState::kReadInPart, "032 zzz "},
      {"origins: a full URL, ftp, a file URL, none",
       sealed(JsonArray({entry(1, "HTTPS://A.example:443/x?y#z", "u", "p"),
                         entry(2, "ftp://a.example", "u", "p"), entry(3, "file:///C:/a", "u", "p"),
                         entry(4, "", "u", "p")})),
       VaultFileState::kReadInPart, "001 "},
      {"user names of 0, 320 and 321 bytes, passwords of 0, 4096 and 4097",
       sealed(JsonArray({entry(1, "https://a.example", "", "p"),
                         entry(2, "https://a.example", std::string(320, 'u'), "p"),
                         entry(3, "https://a.example", std::string(321, 'u'), "p"),
                         entry(4, "https://a.example", "u", ""),
                         entry(5, "https://a.example", "u", std::string(4096, 'p')),
                         entry(6, "https://a.example", "u", std::string(4097, 'p'))})),
       VaultFileState::kReadInPart, "002 005 "},
      {"entries that are not objects, and fields that are not strings",
       sealed(JsonArray({"1", "\"x\"", "null", "[]", one, non_string_password})),
       VaultFileState::kReadInPart, "001 "},
      {"the same origin and user name twice",
       sealed(JsonArray({one, entry(2, "https://a.example", "ada", "other")})),
       VaultFileState::kRead, "001 002 "},
  };
  // The file is removed first so that a case without one sees none; the error from removing a
  // missing file is ignored.
  for (const Case& c : cases) {
    std::error_code ignored;
    std::filesystem::remove(vault_, ignored);
    if (c.file) TestFolder::Write(vault_, *c.file);
    const VaultFile loaded = ReadPasswordVaultFile(vault_);
    EXPECT_EQ(loaded.state, c.state) << c.name;
    EXPECT_EQ(Ids(loaded.records), c.ids) << c.name;
  }
}

TEST_F(PasswordVaultFileTest, LoadedRecordsKeepTheirFieldsAndANormalisedOrigin) {
  TestFolder::Write(
      vault_, SealForTest(JsonArray({VaultEntryJson(TestVaultId(7), "https://Bank.example:8443/in",
                                                    "ayşe", R"(p@ss \"word\" )")}),
                          kTestVaultEntropy));
  const VaultFile loaded = ReadPasswordVaultFile(vault_);
  ASSERT_EQ(loaded.records.size(), 1u);
  EXPECT_EQ(loaded.records[0].id, TestVaultId(7));
  EXPECT_EQ(loaded.records[0].origin, "https://bank.example:8443");
  EXPECT_EQ(loaded.records[0].username, "ayşe");
  EXPECT_EQ(loaded.records[0].password.view(), "p@ss \"word\" ");
}

TEST_F(PasswordVaultFileTest, OnlyTheFirstThousandPositionsAreExaminedAndTheRestIsLeftOut) {
  struct Case {
    std::string json;
    size_t loaded;
    std::string last_id;
    VaultFileState state;
  };
  // Only the first 1000 positions are examined. With positions 1, 2, 3, 100, 200, 300, 400, 500,
  // 999 and 1000 invalid, 990 entries load and the last is 998, while entries 1001 to 1500 are
  // never looked at. Any entry left out makes the read partial.
  const Case cases[] = {
      {ValidEntries(1000), 1000, TestVaultId(1000), VaultFileState::kRead},
      {ValidEntries(1001), 1000, TestVaultId(1000), VaultFileState::kReadInPart},
      {ValidEntries(1500), 1000, TestVaultId(1000), VaultFileState::kReadInPart},
      {ValidEntries(1500, {1, 2, 3, 100, 200, 300, 400, 500, 999, 1000}), 990, TestVaultId(998),
       VaultFileState::kReadInPart},
  };
  for (const Case& c : cases) {
    TestFolder::Write(vault_, SealForTest(c.json, kTestVaultEntropy));
    const VaultFile loaded = ReadPasswordVaultFile(vault_);
    ASSERT_EQ(loaded.records.size(), c.loaded);
    EXPECT_EQ(loaded.records.back().id, c.last_id);
    EXPECT_EQ(loaded.state, c.state) << c.loaded;
  }
}

TEST_F(PasswordVaultFileTest, WritesTheCompactArraySealedWithTheVaultsDescriptionAndEntropy) {
  std::vector<PasswordRecord> records;
  records.push_back({TestVaultId(2), "https://b.example", "bob", SecretString(std::string("b<2"))});
  records.push_back({TestVaultId(1), "https://a.example", "ada", SecretString(std::string("a1"))});
  ASSERT_TRUE(WritePasswordVaultFile(vault_, records));
  // The write goes through password-vault.bin.tmp, which must be gone after a success.
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / L"password-vault.bin.tmp"));

  const std::string sealed = TestFolder::Read(vault_);
  const std::optional<OpenedBlob> opened = OpenForTest(sealed, kTestVaultEntropy);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->description, L"Tavrin password vault");
  EXPECT_EQ(opened->plaintext,
            std::string("[{\"id\":\"") + TestVaultId(2) +
                "\",\"origin\":\"https://b.example\",\"password\":\"b\\u003C2\",\"username\":"
                "\"bob\"},{\"id\":\"" +
                TestVaultId(1) +
                "\",\"origin\":\"https://a.example\",\"password\":\"a1\",\"username\":\"ada\"}]");
  // Other entropy, or none at all, cannot open the blob.
  EXPECT_FALSE(OpenForTest(sealed, "Ovenbird-Lock-94"));
  EXPECT_FALSE(OpenForTest(sealed, ""));

  // And it reads back.
  const VaultFile loaded = ReadPasswordVaultFile(vault_);
  ASSERT_EQ(loaded.records.size(), 2u);
  EXPECT_EQ(loaded.records[0].password.view(), "b<2");
}

TEST_F(PasswordVaultFileTest, ACreatedFolderAndAnEmptyVaultAreWrittenToo) {
  const std::filesystem::path nested = PasswordVaultPath(folder_.path() / L"a" / L"b");
  // The missing folders a and b are created, and an empty record list still seals to "[]".
  ASSERT_TRUE(WritePasswordVaultFile(nested, {}));
  const std::optional<OpenedBlob> opened = OpenForTest(TestFolder::Read(nested), kTestVaultEntropy);
  ASSERT_TRUE(opened);
  EXPECT_EQ(opened->plaintext, "[]");
}

TEST_F(PasswordVaultFileTest, WhatTheReaderWouldNotTakeBackIsNotWritten) {
  // A known content, so that a refused write can be seen to leave the file unchanged.
  TestFolder::Write(vault_, "previous");
  // A thousand records are read back; one more would be lost.
  std::vector<PasswordRecord> records;
  for (int n = 1; n <= 1001; ++n) {
    records.push_back(
        {TestVaultId(n), "https://a.example", Numbered("u", n), SecretString(std::string("p"))});
  }
  // 1001 records are refused by the record limit before anything is written.
  EXPECT_FALSE(WritePasswordVaultFile(vault_, records));
  records.pop_back();
  EXPECT_TRUE(WritePasswordVaultFile(vault_, records));
  EXPECT_EQ(ReadPasswordVaultFile(vault_).records.size(), 1000u);

  // Control characters take six bytes each in the JSON text: 180 records of
  // 4096 of them seal to more than 4 MiB.
  TestFolder::Write(vault_, "previous");
  records.clear();
  // 180 × 4096 × 6 = 4,423,680 bytes of escaped password text alone is over 4 MiB. With 180
  // records, well under the 1000 limit, it is the blob size check that refuses the write.
  for (int n = 1; n <= 180; ++n) {
    records.push_back({TestVaultId(n), "https://a.example", Numbered("u", n),
                       SecretString(std::string(4096, '\x01'))});
  }
  EXPECT_FALSE(WritePasswordVaultFile(vault_, records));
  // A refused write leaves the old content in place and no temporary file behind.
  EXPECT_EQ(TestFolder::Read(vault_), "previous");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / L"password-vault.bin.tmp"));
}

TEST_F(PasswordVaultFileTest, AVaultNotReadWholeIsSetAsideOnlyByAWriteThatSucceeds) {
  // Set-aside copies take the .unreadable suffix, then numbered ones from -2.
  const std::filesystem::path aside = folder_.path() / L"password-vault.bin.unreadable";
  const std::filesystem::path second = folder_.path() / L"password-vault.bin.unreadable-2";
  std::vector<PasswordRecord> records;
  records.push_back({TestVaultId(1), "https://a.example", "ada", SecretString(std::string("a"))});

  TestFolder::Write(vault_, "damaged vault");
  ASSERT_TRUE(WritePasswordVaultFile(vault_, records, OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(aside), "damaged vault");
  EXPECT_EQ(ReadPasswordVaultFile(vault_).records.size(), 1u);

  // An earlier copy is never replaced.
  TestFolder::Write(vault_, "another damaged vault");
  // A second set-aside takes the next free name and keeps the first copy.
  ASSERT_TRUE(WritePasswordVaultFile(vault_, records, OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(aside), "damaged vault");
  EXPECT_EQ(TestFolder::Read(second), "another damaged vault");

  // A vault that the reader would not take back is refused before anything
  // is moved.
  TestFolder::Write(vault_, "third");
  for (int n = 2; n <= 1001; ++n) {
    records.push_back(
        {TestVaultId(n), "https://a.example", Numbered("u", n), SecretString(std::string("p"))});
  }
  // Refused by the record limit, the write moves nothing: the vault stays "third" and no -3 copy
  // appears.
  EXPECT_FALSE(WritePasswordVaultFile(vault_, records, OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(vault_), "third");
  EXPECT_FALSE(std::filesystem::exists(folder_.path() / L"password-vault.bin.unreadable-3"));
}

// CryptUnprotectData failing with the error that the test sets.
DWORD g_unprotect_error = 0;
// Takes the same parameters as CryptUnprotectData and always fails, leaving g_unprotect_error as
// the last error for the reader to classify.
BOOL WINAPI FailingUnprotect(DATA_BLOB*, LPWSTR*, DATA_BLOB*, PVOID, CRYPTPROTECT_PROMPTSTRUCT*,
                             DWORD, DATA_BLOB*) {
  SetLastError(g_unprotect_error);
  return FALSE;
}

TEST_F(PasswordVaultFileTest, AVaultThatCannotBeReadJustNowIsHeldNotUnreadable) {
  TestFolder::Write(
      vault_,
      SealForTest(JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "a")}),
                  kTestVaultEntropy));
  {
    // Share mode 0 opens the file exclusively, so the reader's own open fails while the handle
    // lives and the state is kHeld.
    ScopedHandle held(CreateFileW(vault_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held);
    EXPECT_EQ(ReadPasswordVaultFile(vault_).state, VaultFileState::kHeld);
  }
  // The data protection's own errors: those of the blob mean it never
  // opens, any other may pass.
  const struct {
    DWORD error;
    VaultFileState state;
  } cases[] = {
      {ERROR_INVALID_DATA, VaultFileState::kUnreadable},
      {static_cast<DWORD>(NTE_BAD_KEY_STATE), VaultFileState::kUnreadable},
      {RPC_S_SERVER_UNAVAILABLE, VaultFileState::kHeld},
      {ERROR_NOT_ENOUGH_MEMORY, VaultFileState::kHeld},
  };
  // Each patch lives for one iteration and one read; after the loop the real function runs again
  // and the same file reads whole.
  for (const auto& c : cases) {
    g_unprotect_error = c.error;
    ImportPatch failing("crypt32.dll", "CryptUnprotectData",
                        reinterpret_cast<const void*>(&FailingUnprotect));
    // Without the patch the real function would open the vault, and the case would prove nothing.
    ASSERT_TRUE(failing.patched());
    const VaultFile read = ReadPasswordVaultFile(vault_);
    EXPECT_EQ(read.state, c.state) << c.error;
    // Neither state loads any records.
    EXPECT_TRUE(read.records.empty()) << c.error;
  }
  EXPECT_EQ(ReadPasswordVaultFile(vault_).state, VaultFileState::kRead);
}

// Every buffer that the code under test frees with LocalFree while the patch
// lives, as it was just before it went.
std::vector<std::string> g_locally_freed;

// Copies the block's bytes before the block is freed; a block that cannot be locked is not
// recorded.
HLOCAL WINAPI WatchingLocalFree(HLOCAL block) {
  if (const void* data = LocalLock(block)) {
    g_locally_freed.emplace_back(static_cast<const char*>(data), LocalSize(block));
    LocalUnlock(block);
  }
  // Still frees the block, through the LocalFree that SystemFunction returns for kernel32.dll
  // rather than through the patched import.
  return SystemFunction<HLOCAL(WINAPI*)(HLOCAL)>(L"kernel32.dll", "LocalFree")(block);
}

TEST_F(PasswordVaultFileTest, TheOpenedPlaintextIsZeroFilledBeforeItIsFreed) {
  const std::string plaintext = JsonArray(
      {VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "plaintext-to-be-wiped")});
  TestFolder::Write(vault_, SealForTest(plaintext, kTestVaultEntropy));
  g_locally_freed.clear();
  VaultFile read;
  {
    ImportPatch watching("kernel32.dll", "LocalFree",
                         reinterpret_cast<const void*>(&WatchingLocalFree));
    ASSERT_TRUE(watching.patched());
    // The read happens inside the patch's scope, and the records are checked after the patch is
    // undone.
    read = ReadPasswordVaultFile(vault_);
  }
  ASSERT_EQ(read.records.size(), 1u);
  // The buffer that the data protection gave back (its size may be rounded
  // up) was freed here, zero-filled over the plaintext's length.
  const auto opened =
      std::find_if(g_locally_freed.begin(), g_locally_freed.end(), [&](const std::string& block) {
        // A freed block from the plaintext's size up to 15 bytes more counts as the data
        // protection's output: for a 100-byte plaintext, that is a block of 100 to 115 bytes.
        return block.size() >= plaintext.size() && block.size() < plaintext.size() + 16;
      });
  ASSERT_NE(opened, g_locally_freed.end());
  EXPECT_EQ(opened->substr(0, plaintext.size()), std::string(plaintext.size(), '\0'));
  // No freed block, whichever it was, still holds the password's text.
  for (const std::string& block : g_locally_freed) {
    EXPECT_EQ(block.find("plaintext-to-be-wiped"), std::string::npos);
  }
}

}  // namespace
