/*
 * Checks where the profile folder and the log file land: the default below local application data,
 * a switch value made absolute, and the log beside the profile rather than inside it.
 */
#include "startup/user_data_dir.h"

#include <windows.h>

#include <shlobj.h>

#include <gtest/gtest.h>

namespace fs = std::filesystem;

namespace {

TEST(UserDataDirTest, DefaultsToTavrinCefUserDataBelowLocalAppData) {
  wchar_t local_app_data[MAX_PATH] = {};
  ASSERT_TRUE(
      SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local_app_data)));
  // GetCefUserDataDir reads this test process's own command line, so the default is expected only
  // while it carries no tavrin-user-data-dir switch.
  EXPECT_EQ(GetCefUserDataDir(), fs::path(local_app_data) / L"Tavrin" / L"CEF" / L"User Data");
}

TEST(UserDataDirTest, SwitchGivesTheFolderMadeAbsolute) {
  wchar_t local_app_data[MAX_PATH] = {};
  ASSERT_TRUE(
      SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, local_app_data)));
  // A quoted value keeps its blank, a relative value resolves against the current folder, and an
  // empty value falls back to the default.
  const struct {
    const wchar_t* command_line;
    fs::path folder;
  } cases[] = {
      {L"tavrin.exe --tavrin-user-data-dir=C:\\p\\profile", L"C:\\p\\profile"},
      {L"tavrin.exe \"--tavrin-user-data-dir=C:\\my p\\profile\" https://example.com/",
       L"C:\\my p\\profile"},
      {L"tavrin.exe --tavrin-user-data-dir=rel\\profile", fs::current_path() / L"rel\\profile"},
      {L"tavrin.exe --tavrin-user-data-dir=", fs::path(local_app_data) / L"Tavrin\\CEF\\User Data"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CefUserDataDirFor(c.command_line), c.folder) << c.command_line;
  }
}

TEST(UserDataDirTest, LogFileLiesInTheParentFolder) {
  EXPECT_EQ(GetCefLogFile(L"C:\\p\\profile"), fs::path(L"C:\\p\\tavrin-cef.log"));
  // With a trailing separator the parent is the folder itself.
  EXPECT_EQ(GetCefLogFile(L"C:\\p\\profile\\"), fs::path(L"C:\\p\\profile\\tavrin-cef.log"));
  EXPECT_EQ(GetCefLogFile(L"C:\\Users\\u\\AppData\\Local\\Tavrin\\CEF\\User Data"),
            fs::path(L"C:\\Users\\u\\AppData\\Local\\Tavrin\\CEF\\tavrin-cef.log"));
}

}  // namespace
