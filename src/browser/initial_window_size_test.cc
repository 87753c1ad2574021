/*
 * Checks the initial window size in four ways: size switch texts go through the parser, work areas
 * go through the fitting function, and the runtime is started once per command line to show that
 * the switch counts only for a test instance and only when it parses. Popups are checked too, and
 * they ignore both the switch and the display.
 */
#include "browser/initial_window_size.h"

#include <windows.h>

#include <gtest/gtest.h>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"
#include "include/views/cef_display.h"

namespace {

// std::stoi skips the leading blank and plus sign and stops at "px", so " +1000x700px" gives 1000
// and 700; "widex700" and the eleven-digit width throw and yield nothing.
TEST(InitialWindowSizeTest, ParseTestWindowSize) {
  const struct {
    const char* text;
    std::optional<CefSize> expected;
  } cases[] = {
      {"1000x700", CefSize(1000, 700)},
      {"920x560", CefSize(920, 560)},
      {"3840x2160", CefSize(3840, 2160)},
      {" +1000x700px", CefSize(1000, 700)},  // blanks, a sign, trailing text
      {"1000X700", std::nullopt},            // only a lower-case x separates
      {"900x700", std::nullopt},
      {"1000x2161", std::nullopt},
      {"x700", std::nullopt},
      {"1000x", std::nullopt},
      {"widex700", std::nullopt},
      {"99999999999x700", std::nullopt},  // beyond int
      {"", std::nullopt},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(ParseTestWindowSize(c.text), c.expected) << c.text;
  }
}

// For 1366 x 728 the preferred 1200 x 760 stays, since the area is under 2200 x 1250, and the
// height becomes min(760, max(728 - 48, 560)) = 680. 2200 x 1249 misses the large size by one row.
TEST(InitialWindowSizeTest, MainWindowFitsTheWorkArea) {
  const struct {
    CefRect work_area;
    CefSize expected;
  } cases[] = {
      {{0, 0, 1366, 728}, {1200, 680}},
      {{0, 0, 2560, 1400}, {1440, 900}},
      {{0, 0, 2200, 1249}, {1200, 760}},
      {{0, 0, 900, 500}, {920, 560}},  // never below the minimum, even past the screen
      {{0, 0, 1920, 1080}, {1200, 760}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FitMainWindowToWorkArea(c.work_area), c.expected)
        << c.work_area.width << "x" << c.work_area.height;
  }
}

// Each case starts the runtime afresh with its own command line and shuts it down before the next.
// The expected fallback is computed from the same primary display, so the case holds on any
// screen.
TEST(InitialWindowSizeTest, TheSizeSwitchCountsOnlyForATestInstance) {
  const struct {
    const wchar_t* command_line;
    bool switch_size;
  } cases[] = {
      {L"tavrin.exe --tavrin-test-instance --tavrin-test-window-size=1000x700", true},
      {L"tavrin.exe --tavrin-test-window-size=1000x700", false},
      {L"tavrin.exe --tavrin-test-instance --tavrin-test-window-size=1000X700", false},
  };
  for (const auto& c : cases) {
    cef_test::SetGlobalCommandLine(c.command_line);
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
    const CefSize screen_size =
        FitMainWindowToWorkArea(CefDisplay::GetPrimaryDisplay()->GetWorkArea());
    EXPECT_EQ(ComputeInitialWindowSize(/*is_main=*/true),
              c.switch_size ? CefSize(1000, 700) : screen_size)
        << c.command_line;
    CefShutdown();
  }
}

TEST(InitialWindowSizeTest, PopupsAlwaysOpenAtTheirOwnSize) {
  EXPECT_EQ(ComputeInitialWindowSize(/*is_main=*/false), CefSize(1200, 760));
}

}  // namespace
