/*
 * Drives GradeHardware through a table of profiles, each placed one unit to either side of a
 * threshold. It checks the grade, the performance and that canInstall is false only for
 * incompatible.
 */
#include <gtest/gtest.h>

#include "local_ai/hardware_profile.h"

namespace {

constexpr std::uint64_t kGiB = 1'073'741'824;

struct GradeCase {
  const char* name;
  std::uint64_t memory;
  std::uint64_t disk;
  std::uint32_t processors;
  bool vulkan;
  std::uint64_t gpu;
  const char* grade;
  const char* performance;
};

// Every boundary of the table, each side of it.
constexpr GradeCase kCases[] = {
    {"memory below 8 GiB", 8 * kGiB - 1, 100 * kGiB, 16, true, 8 * kGiB, "incompatible",
     "unsupported"},
    {"disk below 4 GiB", 64 * kGiB, 4 * kGiB - 1, 16, true, 8 * kGiB, "incompatible",
     "unsupported"},
    {"three processors", 64 * kGiB, 100 * kGiB, 3, true, 8 * kGiB, "incompatible", "unsupported"},
    {"nothing measured", 0, 0, 0, false, 0, "incompatible", "unsupported"},
    {"exactly the minimum", 8 * kGiB, 4 * kGiB, 4, false, 0, "limited", "slow"},
    {"excellent at every limit", 16 * kGiB, 4 * kGiB, 8, true, 4 * kGiB, "excellent", "fast"},
    {"gpu one byte short", 16 * kGiB, 4 * kGiB, 8, true, 4 * kGiB - 1, "good", "balanced"},
    {"memory one byte short of 16", 16 * kGiB - 1, 4 * kGiB, 8, true, 8 * kGiB, "good", "balanced"},
    {"seven processors", 16 * kGiB, 4 * kGiB, 7, true, 8 * kGiB, "good", "balanced"},
    {"no vulkan", 16 * kGiB, 4 * kGiB, 8, false, 8 * kGiB, "good", "steady"},
    {"12 GiB six processors", 12 * kGiB, 4 * kGiB, 6, false, 0, "good", "steady"},
    {"12 GiB less a byte, six processors", 12 * kGiB - 1, 4 * kGiB, 6, true, 8 * kGiB, "limited",
     "slow"},
    {"12 GiB less a byte, 64 processors", 12 * kGiB - 1, 4 * kGiB, 64, true, 8 * kGiB, "limited",
     "slow"},
    {"12 GiB five processors", 12 * kGiB, 4 * kGiB, 5, true, 8 * kGiB, "limited", "slow"},
    {"32 GiB four processors", 32 * kGiB, 100 * kGiB, 4, true, 8 * kGiB, "limited", "slow"},
    {"32 GiB five processors", 32 * kGiB, 100 * kGiB, 5, true, 8 * kGiB, "limited", "slow"},
};

// Branch order decides several rows. 32 GiB with five processors fails the excellent test on
// processors, passes the 12 GiB test, then fails the six-processor test and lands on limited. 12
// GiB less a byte with 64 processors is limited before processor count is ever looked at.
TEST(HardwareGradingTest, FollowsTheTableAtEveryBoundary) {
  for (const GradeCase& c : kCases) {
    // A fresh profile for each case, so fields not set below keep their defaults.
    HardwareProfile profile;
    profile.memoryBytes = c.memory;
    profile.freeDiskBytes = c.disk;
    profile.logicalProcessors = c.processors;
    profile.vulkanAvailable = c.vulkan;
    profile.dedicatedGpuBytes = c.gpu;
    GradeHardware(profile);
    EXPECT_EQ(profile.grade, c.grade) << c.name;
    EXPECT_EQ(profile.performance, c.performance) << c.name;
    // canInstall is checked against the grade rather than a column of its own, because SetGrade
    // derives it from the grade.
    EXPECT_EQ(profile.canInstall, std::string(c.grade) != "incompatible") << c.name;
  }
}

}  // namespace
