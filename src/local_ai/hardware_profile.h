#ifndef TAVRIN_LOCAL_AI_HARDWARE_PROFILE_H_
#define TAVRIN_LOCAL_AI_HARDWARE_PROFILE_H_

#include <cstdint>
#include <string>

// What the computer offers for running the model, and how well it can.
struct HardwareProfile {
  std::string cpuName;
  std::string gpuName;
  std::string grade;
  std::string performance;
  std::uint64_t memoryBytes = 0;
  std::uint64_t dedicatedGpuBytes = 0;
  std::uint64_t freeDiskBytes = 0;
  std::uint32_t logicalProcessors = 0;
  bool vulkanAvailable = false;
  bool canInstall = false;
};

// Fills grade, performance and canInstall from the measured fields. Pure: the
// same measurements always give the same grade.
void GradeHardware(HardwareProfile& profile);

#endif  // TAVRIN_LOCAL_AI_HARDWARE_PROFILE_H_
