/*
 * Checks CefGetPath against what Windows and std::filesystem report for each supported key, and
 * checks that unsupported keys report failure. It also checks that cef_test::OverridePath replaces
 * one key's answer until ClearPathOverride restores the real one.
 */
#include "include/cef_path_util.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "include/test/cef_test_control.h"

namespace {

// A failed lookup is recorded with its key, but the string is still returned, so the caller's
// comparison also fails visibly.
std::wstring PathFor(PathKey key) {
  CefString path;
  EXPECT_TRUE(CefGetPath(key, path)) << key;
  return path.ToWString();
}

TEST(CefPathUtilTest, AnswersFromTheSystem) {
  wchar_t exe[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, exe, MAX_PATH);
  EXPECT_EQ(PathFor(PK_FILE_EXE), exe);
  EXPECT_EQ(PathFor(PK_DIR_EXE), std::filesystem::path(exe).parent_path().wstring());
  // The runtime is linked into the test executable.
  EXPECT_EQ(PathFor(PK_FILE_MODULE), exe);
  EXPECT_EQ(PathFor(PK_DIR_MODULE), PathFor(PK_DIR_EXE));
  EXPECT_EQ(PathFor(PK_DIR_CURRENT), std::filesystem::current_path().wstring());

  const std::wstring temp = PathFor(PK_DIR_TEMP);
  ASSERT_FALSE(temp.empty());
  // The temporary directory must come back without a trailing backslash.
  EXPECT_NE(temp.back(), L'\\');
  EXPECT_TRUE(std::filesystem::is_directory(temp));
  EXPECT_TRUE(std::filesystem::is_directory(PathFor(PK_LOCAL_APP_DATA)));

  CefString unknown;
  EXPECT_FALSE(CefGetPath(PK_USER_DATA, unknown));
  EXPECT_FALSE(CefGetPath(PK_DIR_RESOURCES, unknown));
}

TEST(CefPathUtilTest, OverrideReplacesOneKeyUntilCleared) {
  const std::wstring real = PathFor(PK_DIR_EXE);
  cef_test::OverridePath(PK_DIR_EXE, L"C:\\elsewhere\\app");
  EXPECT_EQ(PathFor(PK_DIR_EXE), L"C:\\elsewhere\\app");
  EXPECT_NE(PathFor(PK_FILE_EXE), L"C:\\elsewhere\\app");
  // An empty override makes the key fail instead of falling back to the real answer.
  cef_test::OverridePath(PK_DIR_EXE, L"");
  CefString unknown;
  EXPECT_FALSE(CefGetPath(PK_DIR_EXE, unknown));
  cef_test::ClearPathOverride(PK_DIR_EXE);
  EXPECT_EQ(PathFor(PK_DIR_EXE), real);
}

}  // namespace
