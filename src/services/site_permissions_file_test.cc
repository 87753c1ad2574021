#include "services/site_permissions_file.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "common/scoped_handle.h"
#include "common/test_folder.h"
#include "include/cef_parser.h"

namespace {

class SitePermissionsFileTest : public testing::Test {
 protected:
  TestFolder folder_{L"site-permissions-file"};
  std::filesystem::path file_ = folder_.path() / kSitePermissionsFileName;
  std::filesystem::path aside_ = folder_.path() / L"site-permissions.json.unreadable";
};

TEST_F(SitePermissionsFileTest, LoadTable) {
  const std::string at_limit = [] {
    // A valid object padded with blanks to exactly the limit.
    std::string text = R"({"https://a.test|camera":"allow"})";
    text.append(kSitePermissionsFileLimit - text.size(), ' ');
    return text;
  }();
  constexpr auto kRead = SitePermissionsFileState::kRead;
  constexpr auto kUnreadable = SitePermissionsFileState::kUnreadable;
  const struct {
    const char* name;
    std::string contents;
    SitePermissionMap loaded;
    SitePermissionsFileState state;
  } cases[] = {
      {"empty file", "", {}, kRead},
      {"an array", R"([["https://a.test|camera","allow"]])", {}, kUnreadable},
      {"a string", R"("https://a.test|camera")", {}, kUnreadable},
      {"not JSON", "{https://a.test|camera: allow}", {}, kUnreadable},
      {"a trailing comma", R"({"https://a.test|camera":"allow",})", {}, kUnreadable},
      {"other values are skipped",
       R"({"https://a.test|camera":"Allow","https://b.test|camera":1,"https://c.test|camera":true,
           "https://d.test|camera":{"x":"allow"},"https://e.test|camera":"deny"})",
       {{"https://e.test|camera", "deny"}},
       kRead},
      {"keys are taken as written",
       R"({"no-separator":"allow","https://a|b.test|geolocation":"deny","":"allow",
           "HTTPS://A.TEST/|camera":"allow"})",
       {{"", "allow"},
        {"HTTPS://A.TEST/|camera", "allow"},
        {"https://a|b.test|geolocation", "deny"},
        {"no-separator", "allow"}},
       kRead},
      {"at the size limit", at_limit, {{"https://a.test|camera", "allow"}}, kRead},
      {"one byte over it", at_limit + " ", {}, kUnreadable},
  };
  for (const auto& c : cases) {
    TestFolder::Write(file_, c.contents);
    const SitePermissionsFile read = ReadSitePermissionsFile(file_);
    EXPECT_EQ(read.decisions, c.loaded) << c.name;
    EXPECT_EQ(read.state, c.state) << c.name;
    // Reading changes nothing on the disk: an unreadable file waits for the
    // first save, which sets it aside.
    EXPECT_EQ(TestFolder::Read(file_), c.contents) << c.name;
    EXPECT_FALSE(std::filesystem::exists(aside_)) << c.name;
  }
  std::filesystem::remove(file_);
  const SitePermissionsFile missing = ReadSitePermissionsFile(file_);
  EXPECT_TRUE(missing.decisions.empty());
  EXPECT_EQ(missing.state, kRead);
  EXPECT_FALSE(std::filesystem::exists(aside_));

  // A file held open without sharing is neither empty nor unreadable.
  TestFolder::Write(file_, R"({"https://a.test|camera":"allow"})");
  ScopedHandle held(CreateFileW(file_.c_str(), GENERIC_READ, 0, nullptr, OPEN_EXISTING,
                                FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(held);
  EXPECT_EQ(ReadSitePermissionsFile(file_).state, SitePermissionsFileState::kHeld);
}

TEST_F(SitePermissionsFileTest, WritesEveryDecisionAsAnIndentedObject) {
  const SitePermissionMap map = {{"https://a.test|camera", "allow"},
                                 {"https://a|b.test|geolocation", "deny"},
                                 {"no-separator", "allow"}};
  ASSERT_TRUE(WriteSitePermissionsFile(file_, map));
  const std::string text = TestFolder::Read(file_);
  EXPECT_NE(text.find("\n"), std::string::npos);
  CefRefPtr<CefValue> value = CefParseJSON(text, JSON_PARSER_RFC);
  ASSERT_TRUE(value);
  ASSERT_EQ(value->GetType(), VTYPE_DICTIONARY);
  EXPECT_EQ(value->GetDictionary()->GetSize(), 3u);
  EXPECT_EQ(ReadSitePermissionsFile(file_).decisions, map);

  ASSERT_TRUE(WriteSitePermissionsFile(file_, {}));
  EXPECT_EQ(
      CefWriteJSON(CefParseJSON(TestFolder::Read(file_), JSON_PARSER_RFC), JSON_WRITER_DEFAULT)
          .ToString(),
      "{}");
}

TEST_F(SitePermissionsFileTest, MakesTheProfileFolderAndKeepsTheOldFileOnFailure) {
  const std::filesystem::path nested =
      folder_.path() / L"new" / L"profile" / kSitePermissionsFileName;
  ASSERT_TRUE(WriteSitePermissionsFile(nested, {{"https://a.test|camera", "deny"}}));
  EXPECT_EQ(ReadSitePermissionsFile(nested).decisions.size(), 1u);

  ASSERT_TRUE(WriteSitePermissionsFile(file_, {{"https://a.test|camera", "deny"}}));
  std::filesystem::create_directory(folder_.path() / L"site-permissions.json.tmp");
  EXPECT_FALSE(WriteSitePermissionsFile(file_, {}));
  EXPECT_EQ(ReadSitePermissionsFile(file_).decisions,
            (SitePermissionMap{{"https://a.test|camera", "deny"}}));
}

TEST_F(SitePermissionsFileTest, AnUnreadableFileIsSetAsideByTheWriteThatReplacesIt) {
  TestFolder::Write(file_, "not JSON");
  TestFolder::Write(aside_, "an earlier copy");
  const SitePermissionMap map = {{"https://a.test|camera", "deny"}};
  ASSERT_TRUE(WriteSitePermissionsFile(file_, map, OldContents::kSetAside));
  EXPECT_EQ(ReadSitePermissionsFile(file_).decisions, map);
  EXPECT_EQ(TestFolder::Read(aside_), "an earlier copy");
  EXPECT_EQ(TestFolder::Read(folder_.path() / L"site-permissions.json.unreadable-2"), "not JSON");

  // With every copy's name taken, the file is kept and nothing is written.
  TestFolder::Write(file_, "not JSON either");
  for (int copy = 3; copy <= 20; ++copy) {
    TestFolder::Write(
        folder_.path() / (L"site-permissions.json.unreadable-" + std::to_wstring(copy)), "x");
  }
  EXPECT_FALSE(WriteSitePermissionsFile(file_, map, OldContents::kSetAside));
  EXPECT_EQ(TestFolder::Read(file_), "not JSON either");
}

}  // namespace
