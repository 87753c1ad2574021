#include "browser/tavrin_handler.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <system_error>

#include "browser/test_browser_process.h"
#include "common/random_id.h"

namespace {

namespace fs = std::filesystem;

TEST(TavrinHandlerTest, LivesFromStartUpToItsLastBrowserAndDeletesTheOldSettingsFile) {
  const fs::path profile = fs::temp_directory_path() / ("profile-" + RandomHexId());
  ASSERT_TRUE(fs::create_directories(profile));
  std::ofstream(profile / "tavrin.config.json") << "{\"theme\":\"dark\"}";
  ASSERT_TRUE(fs::exists(profile / "tavrin.config.json"));

  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
  TestBrowserProcess process;
  ASSERT_TRUE(process.Start(L"--tavrin-user-data-dir=\"" + profile.wstring() + L"\""));
  EXPECT_NE(TavrinHandler::GetClientInstance(), nullptr);
  EXPECT_FALSE(fs::exists(profile / "tavrin.config.json"));

  EXPECT_TRUE(process.CloseAsUserAndRunLoop());
  EXPECT_EQ(TavrinHandler::GetClientInstance(), nullptr);
  process.Shutdown();
  std::error_code ignored;
  fs::remove_all(profile, ignored);
}

}  // namespace
