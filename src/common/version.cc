#include "common/version.h"

#include <tuple>

namespace {

constexpr size_t kMaxVersionBytes = 17;
constexpr uint32_t kMaxPart = 65535;

}  // namespace

bool ParseVersion(std::string_view text, VersionNumbers* out) {
  if (!out || text.empty() || text.size() > kMaxVersionBytes) return false;
  uint32_t parts[3] = {0, 0, 0};
  int index = 0;
  bool has_digit = false;
  for (const char c : text) {
    if (c == '.') {
      if (!has_digit || index == 2) return false;
      ++index;
      has_digit = false;
    } else if (c >= '0' && c <= '9') {
      const uint32_t value = parts[index] * 10 + static_cast<uint32_t>(c - '0');
      if (value > kMaxPart) return false;
      parts[index] = value;
      has_digit = true;
    } else {
      return false;
    }
  }
  if (!has_digit || index != 2) return false;
  *out = VersionNumbers{parts[0], parts[1], parts[2]};
  return true;
}

bool IsValidVersion(std::string_view text) {
  VersionNumbers ignored;
  return ParseVersion(text, &ignored);
}

int CompareVersions(std::string_view a, std::string_view b) {
  VersionNumbers first;
  VersionNumbers second;
  if (!ParseVersion(a, &first) || !ParseVersion(b, &second)) return 0;
  const auto left = std::tie(first.major, first.minor, first.build);
  const auto right = std::tie(second.major, second.minor, second.build);
  if (left < right) return -1;
  return left > right ? 1 : 0;
}
