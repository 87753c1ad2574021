/*
 * Drives the password vault's bridge actions through the vault test fixture and checks both the
 * answers and what survives a handler restart. Records are saved, listed, read, copied and deleted
 * as the interface page would ask. Other tests block, damage, overfill or hold open the vault file
 * and check that a refused change leaves memory and file as they were. They also check that an
 * unreadable file is set aside under a numbered name before its first overwrite, while a file that
 * only fails to open for now is left alone.
 */
#include <gtest/gtest.h>

#include <windows.h>

#include <dpapi.h>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "bridge/vault_bridge_test_support.h"
#include "common/clipboard_test_support.h"
#include "common/import_patch_test_support.h"
#include "common/scoped_handle.h"

namespace {

// Failures are compared as whole strings, the status code followed by its message, so a change to
// either wording breaks these tests.
constexpr char kInvalid[] = "400 Invalid password record.";
constexpr char kNotSaved[] = "500 Password vault could not be saved.";
constexpr char kNotFound[] = "404 Password record was not found.";
constexpr char kNotCopied[] = "404 Password record could not be copied.";

// Listed ids must be exactly 32 characters from lowercase hex digits, so an id with a capital
// letter or of length 31 is rejected.
bool IsLowerHexId(const std::string& id) {
  return id.size() == 32 && id.find_first_not_of("0123456789abcdef") == std::string::npos;
}

class PasswordActionsTest : public VaultBridgeTest {
 protected:
  // Builds the expected getPassword answer with the same CEF writer that the handler uses, so the
  // escaping of quotes and non-ASCII characters matches byte for byte.
  std::string PasswordAnswer(const std::string& password) {
    CefRefPtr<CefDictionaryValue> answer = CefDictionaryValue::Create();
    answer->SetString("password", password);
    return CefWriteJSON(DictionaryToValue(answer), JSON_WRITER_DEFAULT).ToString();
  }
};

TEST_F(PasswordActionsTest, SavedRecordsSurviveARestartInOrderWithTheirIdsAndPasswords) {
  // A fresh profile lists no records, and the answer is an empty JSON array.
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  EXPECT_EQ(SavePassword("https://b.example/login", "bob", "b-secret"), kOk);
  EXPECT_EQ(SavePassword("https://A.example:8443/", "ada", "p@ss \"word\" ü"), kOk);
  EXPECT_EQ(SavePassword("http://c.example", "cem", "c"), kOk);
  const std::vector<std::string> ids = ListedIds();
  ASSERT_EQ(ids.size(), 3u);
  for (const std::string& id : ids) EXPECT_TRUE(IsLowerHexId(id)) << id;
  EXPECT_NE(ids[0], ids[1]);
  const std::string pairs =
      "https://b.example bob\nhttps://a.example:8443 ada\nhttp://c.example cem\n";
  // Records are listed in the order in which they were saved.
  EXPECT_EQ(ListedPairs(), pairs);

  Restart();
  // After a restart the same ids come back in the same order, so ids are stored in the file rather
  // than made at load.
  EXPECT_EQ(ListedIds(), ids);
  EXPECT_EQ(ListedPairs(), pairs);
  EXPECT_EQ(GetPassword(ids[1]), PasswordAnswer("p@ss \"word\" ü"));
  EXPECT_EQ(GetPassword(ids[2]), PasswordAnswer("c"));
  // The file is the vault's own seal, and opens with nothing else.
  EXPECT_TRUE(OpenForTest(TestFolder::Read(VaultPath()), kTestVaultEntropy));
  // The file opens only with the test entropy, so a different entropy string fails to open it.
  EXPECT_FALSE(OpenForTest(TestFolder::Read(VaultPath()), "another entropy!"));
}

TEST_F(PasswordActionsTest, SaveChecksEachFieldAtItsByteLimits) {
  // "é" takes two bytes in UTF-8, so u320 is 318 + 2 = 320 bytes and u321 is 321 bytes, which is
  // one past the username limit of 320 bytes.
  const std::string u320 = std::string(318, 'u') + "é";  // 320 bytes, 319 characters
  const std::string u321 = std::string(319, 'u') + "é";
  struct Case {
    std::string origin;
    std::string username;
    std::string password;
    const char* answer;
  };
  // Only http and https origins with a host pass, in any letter case. A password of 4096 bytes
  // passes, but 4095 'p' plus the two-byte "ş" makes 4097 and is refused.
  const Case cases[] = {
      {"https://a.example/path?q", "u1", "p", kOk},
      {"HTTPS://A.EXAMPLE", "u1b", "p", kOk},
      {"", "u", "p", kInvalid},
      {"file:///C:/a.html", "u", "p", kInvalid},
      {"ftp://a.example", "u", "p", kInvalid},
      {"a.example", "u", "p", kInvalid},
      {"https://a.example", "", "p", kInvalid},
      {"https://a.example", u320, "p", kOk},
      {"https://a.example", u321, "p", kInvalid},
      {"https://a.example", "u2", "", kInvalid},
      {"https://a.example", "u3", std::string(4096, 'p'), kOk},
      {"https://a.example", "u4", std::string(4095, 'p') + "ş", kInvalid},  // 4097 bytes
      {"https://a.example", "u5", std::string(4097, 'p'), kInvalid},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(SavePassword(c.origin, c.username, c.password), c.answer)
        << c.origin << " " << c.username.size() << " " << c.password.size();
  }
  EXPECT_EQ(ListedPairs(), "https://a.example u1\nhttps://a.example u1b\nhttps://a.example " +
                               u320 + "\nhttps://a.example u3\n");
  // Fields of another type read as empty.
  EXPECT_EQ(Ask(ui(), R"({"action":"savePassword","origin":"https://a.example","username":"u",)"
                      R"("password":7})"),
            kInvalid);
  // Missing fields read as empty, like fields of the wrong type, and so fail the same check.
  EXPECT_EQ(Ask(ui(), R"({"action":"savePassword"})"), kInvalid);
}

TEST_F(PasswordActionsTest, SavingAKnownPairReplacesItsPasswordInPlace) {
  ASSERT_EQ(SavePassword("https://a.example", "ada", "first"), kOk);
  ASSERT_EQ(SavePassword("https://b.example", "bob", "b"), kOk);
  const std::vector<std::string> ids = ListedIds();
  // The path is dropped, so this origin equals the first record's and its password is replaced in
  // place: the ids and their order stay as they were.
  EXPECT_EQ(SavePassword("https://a.example/other", "ada", "second"), kOk);
  EXPECT_EQ(ListedIds(), ids);
  EXPECT_EQ(GetPassword(ids[0]), PasswordAnswer("second"));
  // The user name is compared byte for byte.
  EXPECT_EQ(SavePassword("https://a.example", "Ada", "third"), kOk);
  // "Ada" differs from "ada", so a third record is added and the first keeps "second".
  EXPECT_EQ(ListedIds().size(), 3u);
  EXPECT_EQ(GetPassword(ids[0]), PasswordAnswer("second"));
}

TEST_F(PasswordActionsTest, LoadedDuplicatesStayAndOnlyTheFirstIsReplaced) {
  WriteVault(JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "one"),
                        VaultEntryJson(TestVaultId(2), "https://a.example", "ada", "two")}));
  Restart();
  // Both loaded records with the same origin and username are kept; a save replaces only the first
  // in vault order.
  EXPECT_EQ(ListedIds(), (std::vector<std::string>{TestVaultId(1), TestVaultId(2)}));
  EXPECT_EQ(SavePassword("https://a.example", "ada", "new"), kOk);
  EXPECT_EQ(GetPassword(TestVaultId(1)), PasswordAnswer("new"));
  EXPECT_EQ(GetPassword(TestVaultId(2)), PasswordAnswer("two"));
}

TEST_F(PasswordActionsTest, GetCopyAndDeleteNameARecordByItsId) {
  ASSERT_EQ(SavePassword("https://a.example", "ada", "kopya-şifre"), kOk);
  const std::string id = ListedIds().at(0);
  // These ids are unknown: an empty one, a short one, and a well-formed one that is absent. Copy
  // answers kNotCopied because ActionCopyPassword gives one answer for a missing record and for a
  // clipboard failure.
  for (const std::string& unknown : {std::string(), std::string("x"), TestVaultId(1)}) {
    const std::string field = R"(","id":")" + unknown + R"("})";
    EXPECT_EQ(Ask(ui(), R"({"action":"getPassword)" + field), kNotFound) << unknown;
    EXPECT_EQ(Ask(ui(), R"({"action":"copyPassword)" + field), kNotCopied) << unknown;
    EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword)" + field), kNotFound) << unknown;
  }
  // An id that is not a string reads as empty and is not found.
  EXPECT_EQ(Ask(ui(), R"({"action":"getPassword","id":7})"), kNotFound);

  EXPECT_EQ(Ask(ui(), R"({"action":"copyPassword","id":")" + id + R"("})"), kOk);
  EXPECT_EQ(ReadClipboardText(), L"kopya-şifre");
  // Kept out of the clipboard history and the cloud clipboard.
  for (const wchar_t* mark : kSecretClipboardMarks) {
    EXPECT_EQ(ReadClipboardDword(mark), DWORD{0}) << mark;
  }

  EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + id + R"("})"), kOk);
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  EXPECT_EQ(GetPassword(id), kNotFound);
  // The empty list after a restart shows that the delete reached the file.
  Restart();
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
}

TEST_F(PasswordActionsTest, OnlyTheInterfacePageReachesTheVault) {
  ASSERT_EQ(SavePassword("https://a.example", "ada", "secret"), kOk);
  // The queued tasks are run so that the tab's browser exists before it is asked.
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://a.example/", true));
  TestBrowserProcess::RunTasks();
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t1");
  const std::string get = R"({"action":"getPassword","id":")" + ListedIds().at(0) + R"("})";
  EXPECT_EQ(Ask(tab, get), "403 Tavrin native bridge is UI-only.");
  EXPECT_EQ(Ask(tab, R"({"action":"listPasswords"})"), "403 Tavrin native bridge is UI-only.");
  // A toolbar popover is refused with its own message, not the one used for tabs.
  CefRefPtr<CefBrowser> popover = BridgeTestPeer::ShowPopoverPage(handler(), "credential-save");
  EXPECT_EQ(Ask(popover, get), "403 Toolbar popover action is not allowed.");
}

// The two ways in which the file cannot be replaced: the temporary file's
// name is taken by a folder, or the vault is held open without delete
// sharing. Each returns what undoes it.
struct SaveBlocker {
  const char* name;
  // Sets up the block on the given vault path and returns the step that undoes it; each test must
  // call that step before the next block or read.
  std::function<std::function<void()>(const std::filesystem::path& vault)> block;
};
const SaveBlocker kSaveBlockers[] = {
    {"temporary name taken",
     [](const std::filesystem::path& vault) -> std::function<void()> {
       std::filesystem::path temporary = vault;
       // With a folder at the vault path plus ".tmp", the temporary file cannot be made there.
       temporary += L".tmp";
       std::filesystem::create_directory(temporary);
       return [temporary] { std::filesystem::remove(temporary); };
     }},
    {"vault held open",
     [](const std::filesystem::path& vault) -> std::function<void()> {
       // The handle is shared so that the copyable undo function can own it. FILE_SHARE_READ
       // alone, without write or delete sharing, keeps the vault from being replaced.
       auto held = std::make_shared<ScopedHandle>(CreateFileW(
           vault.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
       // EXPECT rather than ASSERT, since ASSERT may only be used in functions that return void.
       EXPECT_TRUE(*held);
       return [held] { held->Close(); };
     }},
};

TEST_F(PasswordActionsTest, ASaveThatFailsLeavesMemoryAndFileAsTheyWere) {
  ASSERT_EQ(SavePassword("https://a.example", "ada", "old"), kOk);
  const std::string id = ListedIds().at(0);
  for (const SaveBlocker& blocker : kSaveBlockers) {
    // Read while nothing is blocked, so it can be compared once the block is undone.
    const std::string file_before = TestFolder::Read(VaultPath());
    const std::function<void()> unblock = blocker.block(VaultPath());
    // Both a new record and a replacement are refused, and neither shows in memory afterwards.
    EXPECT_EQ(SavePassword("https://b.example", "bob", "new"), kNotSaved) << blocker.name;
    EXPECT_EQ(SavePassword("https://a.example", "ada", "replaced"), kNotSaved) << blocker.name;
    EXPECT_EQ(ListedPairs(), "https://a.example ada\n") << blocker.name;
    EXPECT_EQ(GetPassword(id), PasswordAnswer("old")) << blocker.name;
    unblock();
    EXPECT_EQ(TestFolder::Read(VaultPath()), file_before) << blocker.name;
  }
  // Once the file can be written again, so is the vault.
  EXPECT_EQ(SavePassword("https://a.example", "ada", "replaced"), kOk);
  Restart();
  EXPECT_EQ(GetPassword(id), PasswordAnswer("replaced"));
}

TEST_F(PasswordActionsTest, ADeleteThatCannotBeSavedStillForgetsTheRecordUntilTheNextStart) {
  ASSERT_EQ(SavePassword("https://a.example", "ada", "a"), kOk);
  const std::string id = ListedIds().at(0);
  // ActionDeletePassword erases the record before it saves, so the record is gone from the list
  // even though the answer is kNotSaved.
  const std::function<void()> unblock = kSaveBlockers[0].block(VaultPath());
  EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + id + R"("})"), kNotSaved);
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  unblock();
  Restart();
  // The file was never rewritten, so the record comes back at the next start.
  EXPECT_EQ(ListedIds(), std::vector<std::string>{id});
}

// The entries of a vault file: |count| valid ones numbered from 1.
std::string ValidVaultEntries(int count) {
  // For a count of 0 the result is "[]"; for 2 it is "[" entry 1 "," entry 2 "]", with usernames
  // "u1" and "u2".
  std::string entries = "[";
  for (int n = 1; n <= count; ++n) {
    if (n > 1) entries += ",";
    entries += VaultEntryJson(TestVaultId(n), "https://a.example", Numbered("u", n), "p");
  }
  return entries + "]";
}

TEST_F(PasswordActionsTest, TheVaultGrowsNoFurtherThanItCanBeReadBack) {
  // A file of 1000 records loads completely.
  WriteVault(ValidVaultEntries(1000));
  Restart();
  ASSERT_EQ(ListedIds().size(), 1000u);
  const std::string file_before = TestFolder::Read(VaultPath());
  // A 1001st record is refused, and both memory and file keep their 1000 records.
  EXPECT_EQ(SavePassword("https://a.example", "one more", "p"), kNotSaved);
  EXPECT_EQ(ListedIds().size(), 1000u);
  EXPECT_EQ(TestFolder::Read(VaultPath()), file_before);
  // A replaced password does not grow the vault.
  EXPECT_EQ(SavePassword("https://a.example", "u1000", "changed"), kOk);
  EXPECT_EQ(GetPassword(TestVaultId(1000)), PasswordAnswer("changed"));
}

TEST_F(PasswordActionsTest, AVaultThatCannotBeReadIsSetAsideBeforeItWouldBeOverwritten) {
  const std::string foreign = SealForTest(
      JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "a")}), "other");
  struct Case {
    const char* name;
    std::string file;
    const wchar_t* copy;  // where the first save keeps it
  };
  // The copies from the earlier cases stay, so each file takes the next free name: ".unreadable",
  // then "-2", then "-3".
  const Case cases[] = {
      {"sealed with other entropy", foreign, L"password-vault.bin.unreadable"},
      {"damaged", std::string(100, '\x7f'), L"password-vault.bin.unreadable-2"},
      {"over the size limit", std::string(4194305, 'x'), L"password-vault.bin.unreadable-3"},
  };
  for (const Case& c : cases) {
    WriteVaultFile(c.file);
    Restart();
    // An unreadable file loads as an empty vault.
    EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]") << c.name;
    // Nothing is written while nothing changes.
    Restart();
    EXPECT_EQ(TestFolder::Read(VaultPath()), c.file) << c.name;
    // The first save keeps the old file beside the earlier copies.
    EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kOk) << c.name;
    EXPECT_EQ(TestFolder::Read(profile_folder_ / c.copy), c.file) << c.name;
    EXPECT_EQ(ListedPairs(), "https://b.example bob\n") << c.name;
    // A second save does not copy again, so the copy made on the first save stays as it was.
    EXPECT_EQ(SavePassword("https://b.example", "cem", "c"), kOk) << c.name;
    EXPECT_EQ(TestFolder::Read(profile_folder_ / c.copy), c.file) << c.name;
  }
  for (const Case& c : cases) EXPECT_EQ(TestFolder::Read(profile_folder_ / c.copy), c.file);
  // A readable vault, or an empty file, is replaced as usual.
  WriteVaultFile("");
  Restart();
  EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kOk);
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"password-vault.bin.unreadable-4"));
}

TEST_F(PasswordActionsTest, WithTwentyCopiesKeptAnUnreadableVaultIsNeitherMovedNorReplaced) {
  std::filesystem::create_directories(profile_folder_);
  TestFolder::Write(profile_folder_ / L"password-vault.bin.unreadable", "copy 1");
  // With ".unreadable" and "-2" through "-20" taken, no further copy name is used.
  for (int copy = 2; copy <= 20; ++copy) {
    TestFolder::Write(profile_folder_ / (L"password-vault.bin.unreadable-" + std::to_wstring(copy)),
                      Numbered("copy ", copy));
  }
  WriteVaultFile("damaged");
  Restart();
  // With no copy name free the save is refused, and the damaged file stays where it is.
  EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kNotSaved);
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  EXPECT_EQ(TestFolder::Read(VaultPath()), "damaged");
  EXPECT_EQ(TestFolder::Read(profile_folder_ / L"password-vault.bin.unreadable"), "copy 1");
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"password-vault.bin.unreadable-21"));
  // Once the user has cleared a copy away, the save goes through.
  std::filesystem::remove(profile_folder_ / L"password-vault.bin.unreadable-7");
  // Once "-7" is removed, the next copy goes into that first free name.
  EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kOk);
  EXPECT_EQ(TestFolder::Read(profile_folder_ / L"password-vault.bin.unreadable-7"), "damaged");
}

TEST_F(PasswordActionsTest, AVaultReadInPartIsKeptWholeBesideTheFirstSave) {
  const std::filesystem::path aside = profile_folder_ / L"password-vault.bin.unreadable";
  // Past the entries that are read: they must outlive the next save.
  WriteVault(ValidVaultEntries(1500));
  Restart();
  ASSERT_EQ(ListedIds().size(), 1000u);
  const std::string whole = TestFolder::Read(VaultPath());
  // A save that the reader could not take back is refused, moving nothing.
  EXPECT_EQ(SavePassword("https://a.example", "one more", "p"), kNotSaved);
  EXPECT_EQ(TestFolder::Read(VaultPath()), whole);
  EXPECT_FALSE(std::filesystem::exists(aside));
  // A save that goes through keeps the whole file aside first.
  EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + TestVaultId(1) + R"("})"), kOk);
  EXPECT_EQ(TestFolder::Read(aside), whole);
  const std::optional<OpenedBlob> kept = OpenForTest(TestFolder::Read(aside), kTestVaultEntropy);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->plaintext, ValidVaultEntries(1500));
  Restart();
  // The file now holds just the 999 records that remained.
  EXPECT_EQ(ListedIds().size(), 999u);
  // What is now read whole is replaced as usual.
  EXPECT_EQ(SavePassword("https://a.example", "u2", "changed"), kOk);
  // A file that was read whole is replaced without being set aside, so no "-2" appears.
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"password-vault.bin.unreadable-2"));

  // Entries skipped as invalid are kept the same way.
  const std::string with_invalid =
      JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "a"),
                 VaultEntryJson(TestVaultId(2), "ftp://b.example", "bob", "b"),
                 VaultEntryJson(TestVaultId(3), "https://c.example", "cem", "")});
  WriteVault(with_invalid);
  Restart();
  EXPECT_EQ(ListedPairs(), "https://a.example ada\n");
  EXPECT_EQ(SavePassword("https://d.example", "dan", "d"), kOk);
  const std::optional<OpenedBlob> second = OpenForTest(
      TestFolder::Read(profile_folder_ / L"password-vault.bin.unreadable-2"), kTestVaultEntropy);
  ASSERT_TRUE(second);
  EXPECT_EQ(second->plaintext, with_invalid);
  EXPECT_EQ(ListedPairs(), "https://a.example ada\nhttps://d.example dan\n");
}

TEST_F(PasswordActionsTest, AVaultHeldOpenAtStartIsReadBeforeTheFirstChange) {
  WriteVault(JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "a"),
                        VaultEntryJson(TestVaultId(2), "https://b.example", "bob", "b")}));
  const std::string file_before = TestFolder::Read(VaultPath());
  // A share mode of 0 keeps even readers out while the handler starts.
  ScopedHandle held(CreateFileW(VaultPath().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  Restart();
  // The vault could not be read at start, so it lists empty, and each change tries to read it
  // again and is refused.
  EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  EXPECT_EQ(SavePassword("https://c.example", "cem", "c"), kNotSaved);
  EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + TestVaultId(1) + R"("})"),
            kNotSaved);
  held.Close();
  EXPECT_EQ(TestFolder::Read(VaultPath()), file_before);

  // Once it can be read, the change goes onto what the file holds.
  EXPECT_EQ(SavePassword("https://c.example", "cem", "c"), kOk);
  const std::string all = "https://a.example ada\nhttps://b.example bob\nhttps://c.example cem\n";
  EXPECT_EQ(ListedPairs(), all);
  Restart();
  EXPECT_EQ(ListedPairs(), all);
  EXPECT_EQ(GetPassword(TestVaultId(2)), PasswordAnswer("b"));
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"password-vault.bin.unreadable"));
}

// CryptUnprotectData failing for a reason that does not lie in the blob.
BOOL WINAPI UnprotectServiceUnavailable(DATA_BLOB*, LPWSTR*, DATA_BLOB*, PVOID,
                                        CRYPTPROTECT_PROMPTSTRUCT*, DWORD, DATA_BLOB*) {
  SetLastError(RPC_S_SERVER_UNAVAILABLE);
  return FALSE;
}

TEST_F(PasswordActionsTest, AVaultThatDoesNotOpenForNowIsNeitherSetAsideNorReplaced) {
  WriteVault(JsonArray({VaultEntryJson(TestVaultId(1), "https://a.example", "ada", "a")}));
  const std::string file_before = TestFolder::Read(VaultPath());
  {
    // The patch holds only inside this block, so the restart and every change inside it see the
    // failing call.
    ImportPatch failing("crypt32.dll", "CryptUnprotectData",
                        reinterpret_cast<const void*>(&UnprotectServiceUnavailable));
    ASSERT_TRUE(failing.patched());
    Restart();
    EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
    // Each change reads it again first, and is refused while it still fails.
    EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kNotSaved);
    EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + TestVaultId(1) + R"("})"),
              kNotSaved);
    EXPECT_EQ(Ask(ui(), R"({"action":"listPasswords"})"), "[]");
  }
  // While the call failed, the file was neither set aside nor rewritten.
  EXPECT_EQ(TestFolder::Read(VaultPath()), file_before);
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"password-vault.bin.unreadable"));

  // With the real call back, the save reads the file first, so "ada" is kept beside "bob".
  EXPECT_EQ(SavePassword("https://b.example", "bob", "b"), kOk);
  EXPECT_EQ(ListedPairs(), "https://a.example ada\nhttps://b.example bob\n");
  EXPECT_EQ(Ask(ui(), R"({"action":"deletePassword","id":")" + TestVaultId(1) + R"("})"), kOk);
  Restart();
  // The delete after the save reached the file, so only "bob" comes back after the restart.
  EXPECT_EQ(ListedPairs(), "https://b.example bob\n");
}

}  // namespace
