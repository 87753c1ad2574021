#ifndef TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_
#define TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_

#include <filesystem>
#include <string>
#include <string_view>

#include "local_ai/hardware_profile.h"

// Measures the processor, memory, free disk space on the models folder's
// volume, the best hardware graphics adapter and the Vulkan loader's
// presence. Grading is left to GradeHardware. Each source that cannot be read
// leaves its field empty, zero or false.
HardwareProfile MeasureHardware(const std::filesystem::path& modelsDir,
                                const std::filesystem::path& rootDir);

// The root folder of the drive or share that holds |path|, with its
// separator: C:\ for C:\a\b, \\server\share\ for \\server\share\a, and the
// same behind a \\?\ prefix. A path rooted on the current drive gives \ and
// a relative path, or a share without a name, gives nothing.
std::wstring DiskRootOf(std::wstring_view path);

// Registry strings may carry trailing NULs; those go, anything else stays.
std::wstring TrimTrailingNuls(std::wstring text);

#endif  // TAVRIN_LOCAL_AI_HARDWARE_MEASUREMENT_H_
