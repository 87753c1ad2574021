#ifndef TAVRIN_COMMON_VERSION_H_
#define TAVRIN_COMMON_VERSION_H_

#include <cstdint>
#include <string_view>

// Version texts: major.minor.build, each part one or more ASCII digits with
// a value up to 65535 (leading zeros allowed), 1 to 17 bytes as written.

struct VersionNumbers {
  uint32_t major = 0;
  uint32_t minor = 0;
  uint32_t build = 0;
};

// True and the three numbers in |out| for a valid version text; false, with
// |out| untouched, otherwise (also when |out| is null).
bool ParseVersion(std::string_view text, VersionNumbers* out);

bool IsValidVersion(std::string_view text);

// -1 when |a| is older than |b|, 1 when newer, 0 when they are equal or
// either is not a valid version.
int CompareVersions(std::string_view a, std::string_view b);

#endif  // TAVRIN_COMMON_VERSION_H_
