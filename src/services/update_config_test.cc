#include "services/update_config.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>

#include "common/random_id.h"
#include "include/cef_app.h"
#include "include/test/cef_test_control.h"

namespace fs = std::filesystem;

namespace {

TEST(UpdateConfigTest, TrustsHttpsUrlsOnTheUpdateHostOnly) {
  struct Case {
    const char* url;
    bool trusted;
  };
  const Case cases[] = {
      {"https://updates.tavrin.app/tavrin/stable/manifest.json", true},
      {"https://updates.tavrin.app/any/path?and=query#fragment", true},
      {"https://updates.tavrin.app", true},
      {"https://updates.tavrin.app:443/x", true},
      {"HTTPS://UPDATES.TAVRIN.APP/x", true},
      {"https://updates.tavrin.app\\@evil.example/x", true},  // the host is the update host
      {"https://updates.tavrin.app:8443/x", false},
      {"https://updates.tavrin.app:80/x", false},
      {"http://updates.tavrin.app/x", false},
      {"https://user@updates.tavrin.app/x", false},
      {"https://user:secret@updates.tavrin.app/x", false},
      {"https://:secret@updates.tavrin.app/x", false},
      {"https://updates.tavrin.app@evil.example/x", false},
      {"https://evil.example\\@updates.tavrin.app/x", false},
      {"https://evil.example/updates.tavrin.app", false},
      {"https://cdn.updates.tavrin.app/x", false},
      {"https://tavrin.app/x", false},
      {"https://updates.tavrin.app./x", false},
      {"https://updates.tavrin.app.evil.example/x", false},
      {"ftp://updates.tavrin.app/x", false},
      {"updates.tavrin.app/x", false},
      {"https://", false},
      {"", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsTrustedUpdateUrl(c.url), c.trusted) << c.url;
}

TEST(UpdateConfigTest, ChannelsAreStableAndBetaExactly) {
  for (const char* channel : {"stable", "beta"}) EXPECT_TRUE(IsValidChannel(channel)) << channel;
  for (const char* channel : {"Stable", "BETA", " stable", "beta ", "", "nightly"}) {
    EXPECT_FALSE(IsValidChannel(channel)) << channel;
  }
}

// The configuration file beside an executable in a folder of this test.
class UpdateConfigFileTest : public testing::Test {
 protected:
  void SetUp() override {
    dir_ = fs::temp_directory_path() / ("update-config-" + RandomHexId());
    fs::create_directories(dir_ / "app" / "src");
    cef_test::OverridePath(PK_FILE_EXE, (dir_ / "tavrin.exe").wstring());
  }
  void TearDown() override {
    if (started_) CefShutdown();
    cef_test::ClearPathOverride(PK_FILE_EXE);
    fs::remove_all(dir_);
  }

  void WriteConfig(const std::string& text) {
    std::ofstream(dir_ / "app" / "src" / "update-config.json", std::ios::binary) << text;
  }
  void StartWithSwitches(const std::string& switches) {
    cef_test::SetGlobalCommandLine(CefString("tavrin.exe " + switches));
    ASSERT_TRUE(
        CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), CefSettings(), nullptr, nullptr));
    started_ = true;
  }

  fs::path dir_;
  bool started_ = false;
};

TEST_F(UpdateConfigFileTest, ReadsAStrictJsonObjectOfAtMost16384Bytes) {
  EXPECT_FALSE(ReadUpdateConfig()) << "no file";
  // A JSON object padded with blanks to |size| bytes.
  const auto padded = [](size_t size) {
    std::string text = R"({"channel":"beta"})";
    text.resize(size, ' ');
    return text;
  };
  struct Case {
    std::string text;
    bool read;
  };
  const Case cases[] = {
      {padded(16384), true},
      {padded(16385), false},
      {"", false},
      {R"(["manifestUrl"])", false},
      {R"({"channel":"beta",})", false},
      {R"({"channel":"beta"} x)", false},
      {"\xEF\xBB\xBF{\"channel\":\"beta\"}", true},
  };
  for (const Case& c : cases) {
    WriteConfig(c.text);
    CefRefPtr<CefDictionaryValue> config = ReadUpdateConfig();
    EXPECT_EQ(config != nullptr, c.read) << c.text.substr(0, 40);
    if (config) {
      EXPECT_EQ(config->GetString("channel").ToString(), "beta");
    }
  }
}

TEST_F(UpdateConfigFileTest, TheSwitchWinsWhenTrustedElseTheFile) {
  const std::string from_switch = "https://updates.tavrin.app/from-switch.json";
  const std::string from_file = "https://updates.tavrin.app/from-file.json";
  StartWithSwitches("--tavrin-update-manifest=" + from_switch);
  WriteConfig(R"({"manifestUrl":")" + from_file + R"("})");
  EXPECT_EQ(GetUpdateManifestUrl(), from_switch);

  cef_test::SetGlobalCommandLine("tavrin.exe --tavrin-update-manifest=http://updates.tavrin.app/x");
  EXPECT_EQ(GetUpdateManifestUrl(), from_file);
  cef_test::SetGlobalCommandLine("tavrin.exe");
  EXPECT_EQ(GetUpdateManifestUrl(), from_file);

  WriteConfig(R"({"manifestUrl":"https://mirror.example/manifest.json"})");
  EXPECT_EQ(GetUpdateManifestUrl(), "");
  WriteConfig(R"({"manifestUrl":7})");
  EXPECT_EQ(GetUpdateManifestUrl(), "");
  fs::remove(dir_ / "app" / "src" / "update-config.json");
  EXPECT_EQ(GetUpdateManifestUrl(), "");
}

}  // namespace
