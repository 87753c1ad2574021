/*
 * Grades a measured profile by testing tiers in order: the minimums, then the excellent tier, then
 * memory under 12 GiB, then processor count. The first branch that matches sets the grade.
 */
#include "local_ai/hardware_profile.h"

namespace {

constexpr std::uint64_t kGiB = 1'073'741'824;

void SetGrade(HardwareProfile& profile, const char* grade, const char* performance) {
  profile.grade = grade;
  profile.performance = performance;
  profile.canInstall = profile.grade != "incompatible";
}

}  // namespace

void GradeHardware(HardwareProfile& profile) {
  if (profile.memoryBytes < 8 * kGiB || profile.freeDiskBytes < 4 * kGiB ||
      profile.logicalProcessors < 4) {
    SetGrade(profile, "incompatible", "unsupported");
  } else if (profile.memoryBytes >= 16 * kGiB && profile.logicalProcessors >= 8 &&
             profile.vulkanAvailable && profile.dedicatedGpuBytes >= 4 * kGiB) {
    SetGrade(profile, "excellent", "fast");
  } else if (profile.memoryBytes < 12 * kGiB) {
    SetGrade(profile, "limited", "slow");
  } else if (profile.logicalProcessors >= 6) {
    SetGrade(profile, "good", profile.vulkanAvailable ? "balanced" : "steady");
  } else {
    SetGrade(profile, "limited", "slow");
  }
}
