#ifndef TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_
#define TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_

#include <filesystem>
#include <string>

#include "local_ai/hardware_profile.h"

// Measures the processor, memory, free disk space on the models folder's
// volume, the best hardware graphics adapter and the Vulkan loader's
// presence. Grading is left to GradeHardware. Each source that cannot be read
// leaves its field empty, zero or false.
HardwareProfile MeasureHardware(const std::filesystem::path& modelsDir,
                                const std::filesystem::path& rootDir);

// Registry strings may carry trailing NULs; those go, anything else stays.
std::wstring TrimTrailingNuls(std::wstring text);

#endif  // TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_
