#include "services/site_permissions_file.h"

#include <gtest/gtest.h>

#include <string>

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
  const struct {
    const char* name;
    std::string contents;
    SitePermissionMap loaded;
    bool moved_aside;
  } cases[] = {
      {"empty file", "", {}, false},
      {"an array", R"([["https://a.test|camera","allow"]])", {}, true},
      {"a string", R"("https://a.test|camera")", {}, true},
      {"not JSON", "{https://a.test|camera: allow}", {}, true},
      {"a trailing comma", R"({"https://a.test|camera":"allow",})", {}, true},
      {"other values are skipped",
       R"({"https://a.test|camera":"Allow","https://b.test|camera":1,"https://c.test|camera":true,
           "https://d.test|camera":{"x":"allow"},"https://e.test|camera":"deny"})",
       {{"https://e.test|camera", "deny"}},
       false},
      {"keys are taken as written",
       R"({"no-separator":"allow","https://a|b.test|geolocation":"deny","":"allow",
           "HTTPS://A.TEST/|camera":"allow"})",
       {{"", "allow"},
        {"HTTPS://A.TEST/|camera", "allow"},
        {"https://a|b.test|geolocation", "deny"},
        {"no-separator", "allow"}},
       false},
      {"at the size limit", at_limit, {{"https://a.test|camera", "allow"}}, false},
      {"one byte over it", at_limit + " ", {}, true},
  };
  for (const auto& c : cases) {
    std::filesystem::remove(aside_);
    TestFolder::Write(file_, c.contents);
    EXPECT_EQ(ReadSitePermissionsFile(file_), c.loaded) << c.name;
    EXPECT_EQ(std::filesystem::exists(aside_), c.moved_aside) << c.name;
    if (c.moved_aside) {
      // Nothing is lost: the file's bytes wait beside it.
      EXPECT_FALSE(std::filesystem::exists(file_)) << c.name;
      EXPECT_EQ(TestFolder::Read(aside_), c.contents) << c.name;
    }
  }
  std::filesystem::remove(file_);
  EXPECT_TRUE(ReadSitePermissionsFile(file_).empty());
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
  EXPECT_EQ(ReadSitePermissionsFile(file_), map);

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
  EXPECT_EQ(ReadSitePermissionsFile(nested).size(), 1u);

  ASSERT_TRUE(WriteSitePermissionsFile(file_, {{"https://a.test|camera", "deny"}}));
  std::filesystem::create_directory(folder_.path() / L"site-permissions.json.tmp");
  EXPECT_FALSE(WriteSitePermissionsFile(file_, {}));
  EXPECT_EQ(ReadSitePermissionsFile(file_), (SitePermissionMap{{"https://a.test|camera", "deny"}}));
}

}  // namespace
