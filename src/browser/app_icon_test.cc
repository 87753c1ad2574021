/*
 * Each test gets a fresh temporary directory holding app/src/assets, and SetUp points the
 * executable path at a fake tavrin.exe inside it, so LoadAppIcon looks for the logo there.
 * TearDown removes the override and the directory.
 */
#include "browser/app_icon.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "common/random_id.h"
#include "include/test/cef_test_control.h"

namespace fs = std::filesystem;

namespace {

// A 1x1 PNG.
constexpr unsigned char kTinyPng[] = {
    0x89, 0x50, 0x4E, 0x47, 0x0D, 0x0A, 0x1A, 0x0A, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x48,
    0x44, 0x52, 0x00, 0x00, 0x00, 0x01, 0x00, 0x00, 0x00, 0x01, 0x08, 0x06, 0x00, 0x00,
    0x00, 0x1F, 0x15, 0xC4, 0x89, 0x00, 0x00, 0x00, 0x0D, 0x49, 0x44, 0x41, 0x54, 0x78,
    0x9C, 0x63, 0x50, 0x48, 0x38, 0xF0, 0x1F, 0x00, 0x04, 0x24, 0x02, 0x40, 0xEA, 0xA7,
    0x61, 0xC6, 0x00, 0x00, 0x00, 0x00, 0x49, 0x45, 0x4E, 0x44, 0xAE, 0x42, 0x60, 0x82};

class AppIconTest : public testing::Test {
 protected:
  void SetUp() override {
    // The random suffix keeps separate runs from sharing a directory.
    dir_ = fs::temp_directory_path() / ("app-icon-" + RandomHexId());
    fs::create_directories(dir_ / "app" / "src" / "assets");
    cef_test::OverridePath(PK_FILE_EXE, (dir_ / "tavrin.exe").wstring());
  }
  void TearDown() override {
    cef_test::ClearPathOverride(PK_FILE_EXE);
    fs::remove_all(dir_);
  }
  void WriteLogo(const std::string& bytes) {
    // std::ofstream truncates by default, so each call replaces the logo written before.
    std::ofstream(dir_ / "app" / "src" / "assets" / "tavrin-logo.png", std::ios::binary) << bytes;
  }

  fs::path dir_;
};

TEST_F(AppIconTest, LoadsTheLogoBesideTheExecutable) {
  WriteLogo(std::string(reinterpret_cast<const char*>(kTinyPng), sizeof(kTinyPng)));
  CefRefPtr<CefImage> icon = LoadAppIcon();
  ASSERT_TRUE(icon);
  // A width of 1 shows the bytes were decoded as well as read.
  EXPECT_EQ(icon->GetWidth(), 1u);
}

TEST_F(AppIconTest, NoIconForAMissingEmptyOversizedOrBrokenLogo) {
  EXPECT_FALSE(LoadAppIcon());  // missing
  WriteLogo("");
  EXPECT_FALSE(LoadAppIcon());
  // Over 2 MiB, though it begins as a valid PNG.
  std::string oversized(reinterpret_cast<const char*>(kTinyPng), sizeof(kTinyPng));
  // Padding to 2 MiB plus one byte puts the file exactly one byte over the limit.
  oversized.resize(2 * 1024 * 1024 + 1, '\0');
  WriteLogo(oversized);
  EXPECT_FALSE(LoadAppIcon());
  WriteLogo("not a png");
  EXPECT_FALSE(LoadAppIcon());
}

}  // namespace
