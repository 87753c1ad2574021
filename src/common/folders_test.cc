/*
 * Tests the order in which GetProfileDir, GetDownloadDirectory and GetUpdatesDir pick their
 * sources. Each test sets the process's global command line and starts the runtime with a chosen
 * cache path. That lets the switch, the request context's cache path and the known folders be
 * tried one after another. TearDown shuts the runtime down only when a test left it running.
 */
#include "common/folders.h"

#include <windows.h>

#include <knownfolders.h>

#include <gtest/gtest.h>

#include "common/known_folder.h"
#include "include/cef_app.h"
#include "include/test/cef_test_control.h"

namespace fs = std::filesystem;

namespace {

// Runs the runtime with the given process command line and cache path, so
// the folders read its global command line and request context.
class FoldersTest : public testing::Test {
 protected:
  void StartRuntime(const std::wstring& switches, const std::wstring& cache_path = L"") {
    cef_test::SetGlobalCommandLine(L"tavrin.exe " + switches);
    CefSettings settings;
    CefString(&settings.cache_path) = cache_path;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
    started_ = true;
  }
  void TearDown() override {
    if (started_) CefShutdown();
  }

  // Whether CefShutdown is still owed; a test that shuts down on its own and does not start again
  // clears it.
  bool started_ = false;
};

TEST_F(FoldersTest, ProfileFolderComesFromTheSwitchMadeAbsolute) {
  // A cache path is given too, to show that the switch wins over it.
  StartRuntime(L"--tavrin-user-data-dir=relative\\profile", L"C:\\cache\\path");
  EXPECT_EQ(GetProfileDir(), fs::current_path() / L"relative" / L"profile");
}

TEST_F(FoldersTest, ProfileFolderIsTheRuntimeCachePathWithoutTheSwitch) {
  // An empty switch value counts as absent, so the runtime's cache path is used.
  StartRuntime(L"--tavrin-user-data-dir=", L"C:\\Users\\u\\AppData\\Local\\Tavrin\\CEF\\User Data");
  EXPECT_EQ(GetProfileDir(), fs::path(L"C:\\Users\\u\\AppData\\Local\\Tavrin\\CEF\\User Data"));
}

TEST_F(FoldersTest, ProfileFolderFallsBackToTheTemporaryFolder) {
  StartRuntime(L"");  // no switch and no cache path
  EXPECT_EQ(GetProfileDir(), fs::temp_directory_path() / L"Tavrin" / L"CEF" / L"User Data");
  // With the runtime shut down, the same temporary-folder fallback still comes back.
  CefShutdown();
  started_ = false;
  EXPECT_EQ(GetProfileDir(), fs::temp_directory_path() / L"Tavrin" / L"CEF" / L"User Data");
}

TEST_F(FoldersTest, DownloadFolderFromTheSwitchOrTheUsersDownloads) {
  StartRuntime(L"--tavrin-download-dir=\"D:\\My Downloads\\new\"");
  // The quotes around a value that holds a space are not part of the path.
  EXPECT_EQ(GetDownloadDirectory(), fs::path(L"D:\\My Downloads\\new"));
  // started_ stays set because StartRuntime below sets it again.
  CefShutdown();

  StartRuntime(L"--tavrin-download-dir=");  // present but empty counts as absent
  const auto downloads = GetKnownFolder(FOLDERID_Downloads);
  ASSERT_TRUE(downloads.has_value());
  EXPECT_EQ(GetDownloadDirectory(), *downloads);
}

TEST_F(FoldersTest, UpdatesFolderIgnoresTheProfileSwitch) {
  StartRuntime(L"--tavrin-user-data-dir=C:\\elsewhere");
  const auto local_app_data = GetKnownFolder(FOLDERID_LocalAppData);
  ASSERT_TRUE(local_app_data.has_value());
  EXPECT_EQ(GetUpdatesDir(), *local_app_data / L"Halvo" / L"Tavrin" / L"updates");
}

}  // namespace
