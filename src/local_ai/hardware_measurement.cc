/*
 * Gathers a hardware profile from Windows: processor name from the registry, processor count,
 * physical memory, free space on the volume holding the models folder, the best adapter and
 * whether the Vulkan loader loads from the system folder. DiskRootOf reduces the models path to a
 * drive or share root. Without a root, the caller's root folder is asked instead. A failing source
 * leaves its default.
 */
#include "local_ai/hardware_measurement.h"

#include <windows.h>

#include <algorithm>
#include <memory>
#include <type_traits>

#include "common/string_util.h"
#include "local_ai/gpu_adapters.h"

namespace {

std::string ReadProcessorName() {
  constexpr wchar_t kKey[] = L"HARDWARE\\DESCRIPTION\\System\\CentralProcessor\\0";
  constexpr wchar_t kValue[] = L"ProcessorNameString";
  // The first call only sizes the value in bytes, terminator included. Sizes under one wide
  // character or over 64 KiB are refused before allocating.
  DWORD size = 0;
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, nullptr, &size) !=
          ERROR_SUCCESS ||
      size < 2 || size > 65536) {
    return {};
  }
  std::wstring name(size / sizeof(wchar_t), L'\0');
  if (RegGetValueW(HKEY_LOCAL_MACHINE, kKey, kValue, RRF_RT_REG_SZ, nullptr, name.data(), &size) !=
      ERROR_SUCCESS) {
    return {};
  }
  // The second call may report fewer bytes than the first. The string is cut to that length, then
  // stripped of its trailing NULs.
  name.resize(size / sizeof(wchar_t));
  return WideToUtf8(TrimTrailingNuls(std::move(name)));
}

bool IsSeparator(wchar_t c) { return c == L'\\' || c == L'/'; }

// "server\share\" from "server\share\rest"; empty when either name is.
std::wstring ShareRoot(std::wstring_view path) {
  // For server\share\rest, the separator at index 6 ends the server name. A path starting with a
  // separator (empty server) or containing none has no share.
  const size_t server_end = std::find_if(path.begin(), path.end(), IsSeparator) - path.begin();
  if (server_end == 0 || server_end == path.size()) return {};
  const std::wstring_view after = path.substr(server_end + 1);
  const size_t share_end = std::find_if(after.begin(), after.end(), IsSeparator) - after.begin();
  // A share name that is empty, as after a doubled separator or a trailing one, gives nothing.
  if (share_end == 0) return {};
  return std::wstring(path.substr(0, server_end)) + L"\\" +
         std::wstring(after.substr(0, share_end)) + L"\\";
}

std::uint64_t FreeDiskBytes(const std::filesystem::path& modelsDir,
                            const std::filesystem::path& rootDir) {
  const std::wstring root = DiskRootOf(modelsDir.native());
  // A relative models folder gives no root, so free space is asked of the root folder instead.
  const std::filesystem::path asked = root.empty() ? rootDir : std::filesystem::path(root);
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

std::wstring DiskRootOf(std::wstring_view path) {
  constexpr std::wstring_view kLongPrefix = L"\\\\?\\";
  std::wstring prefix;
  if (path.starts_with(kLongPrefix)) {
    prefix = kLongPrefix;
    path.remove_prefix(kLongPrefix.size());
    // Only ASCII letters are lowered, which is enough for the UNC marker to match in any case.
    const auto lower = [](wchar_t c) { return c >= L'A' && c <= L'Z' ? c - L'A' + L'a' : c; };
    if (path.size() >= 4 && lower(path[0]) == L'u' && lower(path[1]) == L'n' &&
        lower(path[2]) == L'c' && IsSeparator(path[3])) {
      const std::wstring share = ShareRoot(path.substr(4));
      return share.empty() ? std::wstring() : prefix + L"UNC\\" + share;
    }
  }
  if (path.size() >= 2 && path[1] == L':' &&
      ((path[0] >= L'A' && path[0] <= L'Z') || (path[0] >= L'a' && path[0] <= L'z'))) {
    return prefix + std::wstring(path.substr(0, 2)) + L"\\";
  }
  // Behind the long prefix, only the drive and UNC forms have a root. A volume name or anything
  // else gives nothing.
  if (!prefix.empty()) return {};
  if (path.size() >= 2 && IsSeparator(path[0]) && IsSeparator(path[1])) {
    const std::wstring share = ShareRoot(path.substr(2));
    return share.empty() ? std::wstring() : L"\\\\" + share;
  }
  if (!path.empty() && IsSeparator(path[0])) return L"\\";
  return {};
}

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
