#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/scoped_handle.h"
#include "include/cef_permission_handler.h"
#include "services/permissions_test_support.h"

namespace {

class PermissionActionsTest : public PermissionsTest {
 protected:
  // Decisions of an earlier run, some of odd shape, as the file may hold.
  void PrepareProfile() override {
    std::filesystem::create_directories(profile_folder_);
    TestFolder::Write(profile_folder_ / kSitePermissionsFileName, R"({
      "https://b.example|camera": "deny",
      "https://a.example|geolocation": "allow",
      "https://a.example:8443|camera": "allow",
      "https://a.example/|notifications": "deny",
      "https://a.example|microphone": "deny",
      "HTTPS://A.EXAMPLE|camera": "allow",
      "odd|origin|with|bars|camera-microphone": "allow",
      "no separator": "deny"
    })");
  }
  std::string Clear(const std::string& origin_json) {
    return Ask(ui(), R"({"action":"clearPermissionsForOrigin","origin":)" + origin_json + "}");
  }
};

// In the order of the keys' bytes: "/" and ":" sort before "|".
TEST_F(PermissionActionsTest, ListSplitsEachKeyAtItsLastBarInKeyOrder) {
  EXPECT_EQ(
      Ask(ui(), R"({"action":"listPermissions"})"),
      R"([{"decision":"allow","origin":"HTTPS://A.EXAMPLE","permission":"camera"},)"
      R"({"decision":"deny","origin":"https://a.example/","permission":"notifications"},)"
      R"({"decision":"allow","origin":"https://a.example:8443","permission":"camera"},)"
      R"({"decision":"allow","origin":"https://a.example","permission":"geolocation"},)"
      R"({"decision":"deny","origin":"https://a.example","permission":"microphone"},)"
      R"({"decision":"deny","origin":"https://b.example","permission":"camera"},)"
      R"({"decision":"allow","origin":"odd|origin|with|bars","permission":"camera-microphone"}])");
}

TEST_F(PermissionActionsTest, ClearingAnOriginRemovesExactlyItsKeys) {
  const struct {
    std::string origin;
    const char* answer;
  } refused[] = {
      {R"("ftp://a.example")", kNotOk},
      {R"("a.example")", kNotOk},
      {R"("")", kNotOk},
      {"42", kNotOk},
      {"null", kNotOk},
      {"\"https://a.example/" + std::string(2049 - 18, 'x') + "\"", kNotOk},  // 2049 bytes
  };
  for (const auto& c : refused) EXPECT_EQ(Clear(c.origin), c.answer) << c.origin.substr(0, 40);
  EXPECT_EQ(Decisions().size(), 8u);

  // Neither the port, nor the trailing "/", nor the capitals match.
  EXPECT_EQ(Clear(R"("https://a.example")"), kOk);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"HTTPS://A.EXAMPLE|camera", "allow"},
                                         {"https://a.example/|notifications", "deny"},
                                         {"https://a.example:8443|camera", "allow"},
                                         {"https://b.example|camera", "deny"},
                                         {"no separator", "deny"},
                                         {"odd|origin|with|bars|camera-microphone", "allow"}}));
  // The scheme in any case is accepted, and used as written.
  EXPECT_EQ(Clear(R"("HTTPS://A.EXAMPLE")"), kOk);
  EXPECT_EQ(Decisions().count("HTTPS://A.EXAMPLE|camera"), 0u);

  // An origin of exactly 2048 bytes is accepted; the file is written even
  // when nothing matched.
  std::filesystem::remove(profile_folder_ / kSitePermissionsFileName);
  EXPECT_EQ(Clear("\"https://a.example/" + std::string(2048 - 18, 'x') + "\""), kOk);
  EXPECT_EQ(OnDisk().size(), 5u);
}

TEST_F(PermissionActionsTest, ClearingAllLeavesAnEmptyFile) {
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissions"})"), kOk);
  EXPECT_TRUE(Decisions().empty());
  EXPECT_EQ(TestFolder::Read(profile_folder_ / kSitePermissionsFileName), "{}\r\n");
  EXPECT_EQ(Ask(ui(), R"({"action":"listPermissions"})"), "[]");
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissions"})"), kOk);
}

TEST_F(PermissionActionsTest, PromptsAreNotAnsweredThroughTheBridge) {
  EXPECT_EQ(Ask(ui(), R"({"action":"respondToPermission","allow":true,"id":1})"),
            R"({"ok":false,"reason":"no-pending-request"})");
  EXPECT_EQ(Decisions().size(), 8u);
  // Nothing of this reaches a tab's page.
  EXPECT_EQ(Ask(tab_, R"({"action":"clearPermissions"})"), "403 Tavrin native bridge is UI-only.");
  EXPECT_EQ(Decisions().size(), 8u);
}

// The decisions' file is there at start-up, but another program holds it
// open without sharing until the test lets it go.
class HeldPermissionsFileTest : public PermissionsTest {
 protected:
  void PrepareProfile() override {
    std::filesystem::create_directories(profile_folder_);
    TestFolder::Write(File(), kEarlierDecisions);
    held_.Reset(CreateFileW(File().c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                            FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(held_);
  }
  void TearDown() override {
    held_.Close();
    PermissionsTest::TearDown();
  }
  std::filesystem::path File() const { return profile_folder_ / kSitePermissionsFileName; }

  static constexpr char kEarlierDecisions[] =
      R"({"https://a.example|geolocation":"allow","https://b.example|camera":"deny"})";
  ScopedHandle held_;
};

TEST_F(HeldPermissionsFileTest, NothingChangesUntilTheFileCanBeReadAndThenItsDecisionsStay) {
  EXPECT_EQ(Ask(ui(), R"({"action":"listPermissions"})"), "[]");
  // Refused, while the file cannot be read: clearing, and remembering an
  // answer, which still holds for its own prompt.
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissions"})"), kNotOk);
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissionsForOrigin","origin":"https://a.example"})"),
            kNotOk);
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://c.example", CEF_PERMISSION_TYPE_NOTIFICATIONS)->result,
            CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_TRUE(Decisions().empty());
  held_.Close();
  EXPECT_EQ(TestFolder::Read(File()), kEarlierDecisions);
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"site-permissions.json.unreadable"));

  // The answer that was not remembered is asked for again; remembering it
  // reads the file first, so the earlier decisions stay beside it.
  answer_ = IDNO;
  EXPECT_EQ(Prompt("https://c.example", CEF_PERMISSION_TYPE_NOTIFICATIONS)->result,
            CEF_PERMISSION_RESULT_DENY);
  EXPECT_EQ(questions_.size(), 2u);
  const SitePermissionMap all = {{"https://a.example|geolocation", "allow"},
                                 {"https://b.example|camera", "deny"},
                                 {"https://c.example|notifications", "deny"}};
  EXPECT_EQ(Decisions(), all);
  EXPECT_EQ(OnDisk(), all);
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissionsForOrigin","origin":"https://a.example"})"),
            kOk);
  EXPECT_EQ(OnDisk().size(), 2u);
}

TEST_F(HeldPermissionsFileTest, ClearingOnceTheFileIsFreeClearsWhatItHeld) {
  held_.Close();
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissionsForOrigin","origin":"https://b.example"})"),
            kOk);
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://a.example|geolocation", "allow"}}));
}

// The decisions' file of an earlier run cannot be read.
class UnreadablePermissionsFileTest : public PermissionsTest {
 protected:
  void PrepareProfile() override {
    std::filesystem::create_directories(profile_folder_);
    TestFolder::Write(profile_folder_ / L"site-permissions.json.unreadable", "an earlier copy");
    TestFolder::Write(profile_folder_ / kSitePermissionsFileName, "{\"https://a.example|camera\"");
  }
};

TEST_F(UnreadablePermissionsFileTest, TheFirstChangeSetsItAsideBesideEarlierCopies) {
  EXPECT_TRUE(Decisions().empty());
  // Kept as it is while nothing changes.
  EXPECT_EQ(TestFolder::Read(profile_folder_ / kSitePermissionsFileName),
            "{\"https://a.example|camera\"");
  answer_ = IDYES;
  EXPECT_EQ(Prompt("https://c.example", CEF_PERMISSION_TYPE_GEOLOCATION)->result,
            CEF_PERMISSION_RESULT_ACCEPT);
  EXPECT_EQ(TestFolder::Read(profile_folder_ / L"site-permissions.json.unreadable-2"),
            "{\"https://a.example|camera\"");
  EXPECT_EQ(TestFolder::Read(profile_folder_ / L"site-permissions.json.unreadable"),
            "an earlier copy");
  EXPECT_EQ(OnDisk(), (SitePermissionMap{{"https://c.example|geolocation", "allow"}}));
  // Only the first change does.
  EXPECT_EQ(Ask(ui(), R"({"action":"clearPermissions"})"), kOk);
  EXPECT_FALSE(std::filesystem::exists(profile_folder_ / L"site-permissions.json.unreadable-3"));
  EXPECT_TRUE(OnDisk().empty());
}

}  // namespace
