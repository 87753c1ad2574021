/*
 * Checks ParseVersion, IsValidVersion and CompareVersions against tables of texts. Each parse case
 * goes through both ParseVersion and IsValidVersion, so the two must agree. Each output starts at
 * 7.7.7, which shows that a refused text left it untouched. The compare table checks that parts
 * are ordered as numbers and that an invalid side gives 0.
 */
#include "common/version.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(VersionTest, ParsesThreeDecimalPartsUpTo65535) {
  struct Case {
    std::string text;
    bool valid;
    VersionNumbers numbers;
  };
  const Case cases[] = {
      {"1.2.3", true, {1, 2, 3}},
      {"0.0.0", true, {0, 0, 0}},
      {"65535.65535.65535", true, {65535, 65535, 65535}},
      {"00001.00002.00003", true, {1, 2, 3}},  // 17 bytes
      {"000001.00002.00003", false, {}},       // 18 bytes, small values
      {"65536.0.0", false, {}},
      {"1.65536.0", false, {}},
      {"1.2.99999", false, {}},
      {"1.2", false, {}},
      {"1.2.3.4", false, {}},
      {"1..3", false, {}},
      {".1.2", false, {}},
      {"1.2.3.", false, {}},
      {"", false, {}},
      {"+1.2.3", false, {}},
      {"-1.2.3", false, {}},
      {" 1.2.3", false, {}},
      {"1.2.3 ", false, {}},
      {"1. 2.3", false, {}},
      {"v1.2.3", false, {}},
      {"1.2.3a", false, {}},
      {"1.2.a", false, {}},
      {"1.2.3-beta", false, {}},
      {std::string("1.2\0.3", 6), false, {}},
  };
  for (const Case& c : cases) {
    // No valid case in the table expects 7, so a refused text that wrote any part would show here.
    VersionNumbers out{7, 7, 7};
    EXPECT_EQ(ParseVersion(c.text, &out), c.valid) << c.text;
    EXPECT_EQ(IsValidVersion(c.text), c.valid) << c.text;
    const VersionNumbers expected = c.valid ? c.numbers : VersionNumbers{7, 7, 7};
    EXPECT_EQ(out.major, expected.major) << c.text << " (untouched when refused)";
    EXPECT_EQ(out.minor, expected.minor) << c.text;
    EXPECT_EQ(out.build, expected.build) << c.text;
  }
  // A null output pointer is refused even when the text itself is valid.
  EXPECT_FALSE(ParseVersion("1.2.3", nullptr));
}

TEST(VersionTest, ComparesPartByPartAsNumbers) {
  struct Case {
    const char* a;
    const char* b;
    int result;
  };
  // 1.10.0 against 1.9.9 gives 1 because 10 is greater than 9 as a number, where a character
  // comparison would rank it older. 1.2.3-rc is invalid, so that pair compares as 0.
  const Case cases[] = {
      {"1.10.0", "1.9.9", 1},   {"1.9.9", "1.10.0", -1}, {"2.0.0", "1.65535.65535", 1},
      {"1.2.3", "1.2.4", -1},   {"1.2.3", "1.2.3", 0},   {"1.2.3", "01.02.03", 0},
      {"1.2.3", "1.2.3-rc", 0}, {"x", "1.2.3", 0},       {"", "", 0},
      {"0.0.1", "0.0.0", 1},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CompareVersions(c.a, c.b), c.result) << c.a << " vs " << c.b;
  }
}

}  // namespace
