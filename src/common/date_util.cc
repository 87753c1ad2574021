/*
 * Converts a runtime time, counted in microseconds since 1601, to a UTC "YYYY-MM-DD" string, or
 * "-" when it is not after 1970 or cannot be converted.
 */
#include "common/date_util.h"

#include <ctime>

namespace {
// 1970-01-01 in microseconds and seconds since 1601-01-01.
constexpr int64_t kUnixEpochMicros = 11644473600000000;
constexpr int64_t kUnixEpochSeconds = 11644473600;
}  // namespace

std::string FormatDateUtc(CefBaseTime time) {
  if (time.val <= kUnixEpochMicros) return "-";
  const time_t seconds = static_cast<time_t>(time.val / 1000000 - kUnixEpochSeconds);
  // Only whole seconds count, so the epoch plus 999999 microseconds truncates to 0 here and gives
  // "-".
  if (seconds <= 0) return "-";
  std::tm calendar{};
  if (gmtime_s(&calendar, &seconds) != 0) return "-";
  char text[32];
  // strftime's %Y-%m-%d has no locale-dependent part.
  if (std::strftime(text, sizeof(text), "%Y-%m-%d", &calendar) == 0) return "-";
  return text;
}
