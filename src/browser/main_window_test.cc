// The main window as the system sees it: frameless, titled, with a minimum
// size and the executable's icons, and without the property that second
// instances look for once it is gone.

#include <windows.h>

#include <commctrl.h>

#include <gtest/gtest.h>

#include <filesystem>

#include "browser/test_browser_process.h"
#include "common/random_id.h"
#include "include/test/cef_test_control.h"
#include "startup/instance_names.h"

namespace fs = std::filesystem;

namespace {

// The size of an icon's image in pixels.
SIZE IconSize(HICON icon) {
  ICONINFO info = {};
  if (!GetIconInfo(icon, &info)) return {};
  BITMAP bitmap = {};
  GetObjectW(info.hbmColor ? info.hbmColor : info.hbmMask, sizeof(bitmap), &bitmap);
  if (info.hbmColor) DeleteObject(info.hbmColor);
  if (info.hbmMask) DeleteObject(info.hbmMask);
  return {bitmap.bmWidth, info.hbmColor ? bitmap.bmHeight : bitmap.bmHeight / 2};
}

// Notes whether the main-window property was still there when the window's
// last message arrived.
LRESULT CALLBACK WatchLastMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                  UINT_PTR id, DWORD_PTR property_left) {
  if (message == WM_NCDESTROY) {
    *reinterpret_cast<bool*>(property_left) = GetPropW(window, kMainWindowProperty) != nullptr;
    RemoveWindowSubclass(window, &WatchLastMessage, id);
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

class MainWindowTest : public testing::Test {
 protected:
  // No logo beside the executable: the only icons are the executable's own.
  void SetUp() override {
    folder_ = fs::temp_directory_path() / ("main-window-" + RandomHexId());
    fs::create_directories(folder_);
    cef_test::OverridePath(PK_FILE_EXE, (folder_ / "tavrin.exe").wstring());
    ASSERT_TRUE(process_.Start());
  }
  void TearDown() override {
    process_.Shutdown();
    cef_test::ClearPathOverride(PK_FILE_EXE);
    std::error_code ignored;
    fs::remove_all(folder_, ignored);
  }

  TestBrowserProcess process_;
  fs::path folder_;
};

TEST_F(MainWindowTest, IsAFramelessTitledWindowWithAMinimumSizeAndTheExecutablesIcons) {
  const HWND window = process_.window_handle();
  ASSERT_TRUE(window);

  wchar_t title[32] = {};
  GetWindowTextW(window, title, 32);
  EXPECT_STREQ(title, L"Tavrin");

  const LONG style = GetWindowLongW(window, GWL_STYLE);
  EXPECT_TRUE(style & WS_POPUP);
  EXPECT_EQ(style & WS_CAPTION, 0);
  EXPECT_TRUE(style & WS_THICKFRAME);  // still resizable

  // The whole window is client area, so its smallest size is 920 x 560 DIP.
  const int dpi = static_cast<int>(GetDpiForWindow(window));
  MINMAXINFO limits = {};
  SendMessageW(window, WM_GETMINMAXINFO, 0, reinterpret_cast<LPARAM>(&limits));
  EXPECT_EQ(limits.ptMinTrackSize.x, MulDiv(920, dpi, 96));
  EXPECT_EQ(limits.ptMinTrackSize.y, MulDiv(560, dpi, 96));

  const auto large = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_BIG, 0));
  const auto small = reinterpret_cast<HICON>(SendMessageW(window, WM_GETICON, ICON_SMALL, 0));
  ASSERT_TRUE(large);
  ASSERT_TRUE(small);
  const SIZE large_size = IconSize(large);
  const SIZE small_size = IconSize(small);
  EXPECT_EQ(large_size.cx, GetSystemMetrics(SM_CXICON));
  EXPECT_EQ(large_size.cy, GetSystemMetrics(SM_CYICON));
  EXPECT_EQ(small_size.cx, GetSystemMetrics(SM_CXSMICON));
  EXPECT_EQ(small_size.cy, GetSystemMetrics(SM_CYSMICON));

  EXPECT_TRUE(GetPropW(window, kMainWindowProperty));
  bool property_left = true;
  ASSERT_TRUE(
      SetWindowSubclass(window, &WatchLastMessage, 1, reinterpret_cast<DWORD_PTR>(&property_left)));
  EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
  EXPECT_FALSE(property_left);
}

}  // namespace
