#include "browser/initial_window_size.h"

#include <gtest/gtest.h>

namespace {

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

TEST(InitialWindowSizeTest, PopupsAlwaysOpenAtTheirOwnSize) {
  EXPECT_EQ(ComputeInitialWindowSize(/*is_main=*/false), CefSize(1200, 760));
}

}  // namespace
