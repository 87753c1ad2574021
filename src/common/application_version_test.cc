// The executable of this test carries a version resource (product version
// 2.4.6.9, file version 1.3.5.7).

#include "common/application_version.h"

#include <gtest/gtest.h>

#include <windows.h>

#include <string>

#include "include/test/cef_test_control.h"

namespace {

constexpr wchar_t kKey[] = L"Software\\Halvo\\Tavrin";

class ApplicationVersionTest : public testing::Test {
 protected:
  // Removes the registry value and the executable path override, so that each test starts with the
  // test executable's own resource and no Version value.
  void TearDown() override {
    RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Version");
    cef_test::ClearPathOverride(PK_FILE_EXE);
  }

  // An executable without a usable version resource.
  static void UseExecutableWithoutVersion() {
    // No file is at this path, so GetFileVersionInfoSizeW returns 0 and ReadExecutableVersion
    // gives empty. This lets the registry and the default be reached.
    cef_test::OverridePath(PK_FILE_EXE, L"C:\\windows\\no-such-tavrin.exe");
  }

  static void SetRegistryText(const std::wstring& value) {
    // The byte count includes the terminating NUL: "1.4.0" is 6 units, or 12 bytes.
    ASSERT_EQ(RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Version", REG_SZ, value.c_str(),
                              static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t))),
              ERROR_SUCCESS);
  }
};

TEST_F(ApplicationVersionTest, TheExecutablesProductVersionComesFirst) {
  EXPECT_EQ(ReadExecutableVersion(), "2.4.6");
  SetRegistryText(L"1.4.0");
  // A valid registry value is ignored while the executable has a version.
  EXPECT_EQ(ReadApplicationVersion(), "2.4.6");
}

TEST_F(ApplicationVersionTest, ThenTheRegistryValueThenTheDefault) {
  UseExecutableWithoutVersion();
  EXPECT_EQ(ReadExecutableVersion(), "");
  // With no registry value at all, only the default is left.
  EXPECT_EQ(ReadApplicationVersion(), "0.8.1");
  struct Case {
    std::wstring value;
    const char* version;
  };
  // Each value must pass IsValidVersion or the default comes back. The last case needs 33 units,
  // or 66 bytes, which is over the 64-byte buffer, so the read itself fails.
  const Case cases[] = {
      {L"1.4.0", "1.4.0"},
      {L"01.4.0", "01.4.0"},
      {L"1.4.0.0", "0.8.1"},
      {L"v1.4.0", "0.8.1"},
      {L"", "0.8.1"},
      {L"000001.00004.00000", "0.8.1"},   // 18 bytes
      {std::wstring(32, L'1'), "0.8.1"},  // longer than the value read
  };
  for (const Case& c : cases) {
    SetRegistryText(c.value);
    EXPECT_EQ(ReadApplicationVersion(), c.version) << std::string(c.value.begin(), c.value.end());
  }
  // A value of another type is no version; a deleted one neither.
  const DWORD number = 140;
  // A DWORD value fails the string-only type filter even though the registry holds a number.
  ASSERT_EQ(
      RegSetKeyValueW(HKEY_CURRENT_USER, kKey, L"Version", REG_DWORD, &number, sizeof(number)),
      ERROR_SUCCESS);
  EXPECT_EQ(ReadApplicationVersion(), "0.8.1");
  SetRegistryText(L"1.4.0");
  EXPECT_EQ(ReadApplicationVersion(), "1.4.0");
  // Deleting the value after a valid read shows that nothing was kept from the earlier call.
  ASSERT_EQ(RegDeleteKeyValueW(HKEY_CURRENT_USER, kKey, L"Version"), ERROR_SUCCESS);
  EXPECT_EQ(ReadApplicationVersion(), "0.8.1");
}

}  // namespace
