#include "common/date_util.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

CefBaseTime At(int64_t micros_since_1601) {
  CefBaseTime time;
  time.val = micros_since_1601;
  return time;
}

constexpr int64_t kEpoch = 11644473600000000;  // 1970-01-01 00:00:00 UTC

TEST(DateUtilTest, FormatDateUtc) {
  const struct {
    int64_t micros;
    const char* expected;
  } cases[] = {
      {0, "-"},
      {-1, "-"},
      {kEpoch, "-"},
      {kEpoch + 999999, "-"},  // not yet a whole second after the start of 1970
      {kEpoch + 1000000, "1970-01-01"},
      {kEpoch + 1797119999LL * 1000000, "2026-12-12"},  // 2026-12-12 23:59:59
      {kEpoch + 1797120000LL * 1000000, "2026-12-13"},
      {kEpoch + 951825600LL * 1000000, "2000-02-29"},  // noon of a leap day
      {std::numeric_limits<int64_t>::max(), "-"},      // past what the calendar handles
  };
  for (const auto& c : cases) {
    EXPECT_EQ(FormatDateUtc(At(c.micros)), c.expected) << c.micros;
  }
}

}  // namespace
