#include "local_ai/hardware_measurement.h"

#include <windows.h>

#include <memory>
#include <type_traits>

#include "common/string_util.h"
#include "local_ai/gpu_adapters.h"

namespace {

std::string ReadProcessorName() {
  constexpr wchar_t kKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
  constexpr wchar_t kValue[] = L"ProcessorNameString";
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < 2 || size > 65536) {
    return {};
  }
  std::wstring name(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, name.data(),
                   &size) != ERROR_SUCCESS) {
    return {};
  }
  name.resize(size / sizeof(wchar_t));
  return WideToUtf8(TrimTrailingNuls(std::move(name)));
}

std::uint64_t FreeDiskBytes(const std::filesystem::path& modelsDir,
                            const std::filesystem::path& rootDir) {
  const std::filesystem::path asked =
      modelsDir.has_root_path() ? modelsDir.root_path() : rootDir;
  ULARGE_INTEGER available{};
  if (!GetDiskFreeSpaceExW(asked.c_str(), &available, nullptr, nullptr)) return 0;
  return available.QuadPart;
}

// Only the system folder is searched: a vulkan-1.dll planted beside the
// executable or in the working folder must not be loaded.
bool VulkanLoaderPresent() {
  struct FreeModule {
    void operator()(HMODULE module) const { FreeLibrary(module); }
  };
  const std::unique_ptr<std::remove_pointer_t<HMODULE>, FreeModule> vulkan(
      LoadLibraryExW(L"vulkan-1.dll", nullptr, LOAD_LIBRARY_SEARCH_SYSTEM32));
  return vulkan != nullptr;
}

}  // namespace

std::wstring TrimTrailingNuls(std::wstring text) {
  while (!text.empty() && text.back() == L'\0') text.pop_back();
  return text;
}

HardwareProfile MeasureHardware(const std::filesystem::path& modelsDir,
                                const std::filesystem::path& rootDir) {
  HardwareProfile profile;
  profile.cpuName = ReadProcessorName();

  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  profile.logicalProcessors = system.dwNumberOfProcessors;

  MEMORYSTATUSEX memory{};
  memory.dwLength = sizeof(memory);
  if (GlobalMemoryStatusEx(&memory)) profile.memoryBytes = memory.ullTotalPhys;

  profile.freeDiskBytes = FreeDiskBytes(modelsDir, rootDir);

  const std::vector<GpuAdapterInfo> adapters = ListGpuAdapters();
  if (const GpuAdapterInfo* best = PickBestAdapter(adapters)) {
    profile.gpuName = WideToUtf8(best->description);
    profile.dedicatedGpuBytes = best->dedicatedVideoBytes;
  }

  profile.vulkanAvailable = VulkanLoaderPresent();
  return profile;
}
