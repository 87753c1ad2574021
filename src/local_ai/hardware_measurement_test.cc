/*
 * Tests adapter choice, NUL trimming and root finding with fixed inputs, and MeasureHardware
 * against this machine's own reports. The last test puts a folder holding a vulkan-1.dll into the
 * DLL search path. It then watches an environment variable that, as its second half shows, is set
 * once that library has been loaded.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include "local_ai/gpu_adapters.h"
#include "local_ai/hardware_measurement.h"

namespace {

TEST(GpuAdaptersTest, PicksTheHardwareAdapterWithMostMemory) {
  const GpuAdapterInfo only_software[] = {{L"Basic Render Driver", 0, true}};
  EXPECT_EQ(PickBestAdapter(only_software), nullptr);
  EXPECT_EQ(PickBestAdapter({}), nullptr);

  const GpuAdapterInfo mixed[] = {{L"Integrated", 0, false},
                                  {L"Software", 64ull << 30, true},
                                  {L"Discrete", 8ull << 30, false},
                                  {L"Smaller", 2ull << 30, false}};
  ASSERT_NE(PickBestAdapter(mixed), nullptr);
  EXPECT_EQ(PickBestAdapter(mixed)->description, L"Discrete");

  // bestBytes starts at 0 and the test is >=, so a hardware adapter with no dedicated memory is
  // still chosen.
  const GpuAdapterInfo zero_memory[] = {{L"First", 0, false}};
  ASSERT_NE(PickBestAdapter(zero_memory), nullptr);
  EXPECT_EQ(PickBestAdapter(zero_memory)->description, L"First");

  const GpuAdapterInfo tie[] = {{L"Earlier", 4ull << 30, false}, {L"Later", 4ull << 30, false}};
  EXPECT_EQ(PickBestAdapter(tie)->description, L"Later");
}

TEST(HardwareMeasurementTest, TrimsOnlyTrailingNuls) {
  // Spaces before the NULs stay, and so does a NUL inside the text; only the trailing run goes.
  EXPECT_EQ(TrimTrailingNuls(std::wstring(L"AMD EPYC  \0\0", 12)), L"AMD EPYC  ");
  EXPECT_EQ(TrimTrailingNuls(std::wstring(L"a\0b", 3)), std::wstring(L"a\0b", 3));
  EXPECT_EQ(TrimTrailingNuls(std::wstring(L"\0", 1)), L"");
}

TEST(HardwareMeasurementTest, DiskRootIsTheDriveOrShareThatHoldsThePath) {
  struct Case {
    const wchar_t* path;
    const wchar_t* root;
  };
  // Forward slashes count as separators, and the returned root always uses backslashes.
  const Case cases[] = {
      {LR"(C:\Users\ada\AppData\Local\Tavrin\Local AI)", LR"(C:\)"},
      {L"d:/profiles/Local AI", LR"(d:\)"},
      {L"C:", LR"(C:\)"},
      {LR"(\\fileserver\home\ada\Tavrin\Local AI)", LR"(\\fileserver\home\)"},
      {LR"(\\fileserver\home)", LR"(\\fileserver\home\)"},
      {L"//fileserver/home/Local AI", LR"(\\fileserver\home\)"},
      {LR"(\\?\C:\very\long\Local AI)", LR"(\\?\C:\)"},
      {LR"(\\?\UNC\fileserver\home\Local AI)", LR"(\\?\UNC\fileserver\home\)"},
      {LR"(\\?\unc\fileserver\home)", LR"(\\?\UNC\fileserver\home\)"},
      {LR"(\Tavrin\Local AI)", LR"(\)"},
      // Nothing to ask: the caller falls back to its root folder.
      {L"Local AI", L""},
      {L"", L""},
      {LR"(\\fileserver)", L""},
      {LR"(\\fileserver\\home)", L""},
      {LR"(\\?\UNC\fileserver)", L""},
      {LR"(\\?\Volume{0b1c}\Local AI)", L""},
  };
  for (const Case& c : cases) EXPECT_EQ(DiskRootOf(c.path), c.root) << c.path;
}

// The machine's real values differ everywhere; what must hold is that each
// source is read and agrees with the system's own report.
TEST(HardwareMeasurementTest, ReadsEverySourceOfThisMachine) {
  const HardwareProfile profile =
      MeasureHardware(L"C:\\users\\Public\\Tavrin Test\\Local AI", L"C:\\users\\Public");
  SYSTEM_INFO system{};
  GetNativeSystemInfo(&system);
  EXPECT_EQ(profile.logicalProcessors, system.dwNumberOfProcessors);
  EXPECT_GT(profile.memoryBytes, 0u);
  EXPECT_GT(profile.freeDiskBytes, 0u);
  EXPECT_FALSE(profile.cpuName.empty());
  // Measuring leaves grade empty; only GradeHardware fills it.
  EXPECT_TRUE(profile.grade.empty()) << "measuring does not grade";

  // A relative models folder has no root, so free space comes from the root folder passed second.
  const HardwareProfile relative = MeasureHardware(L"Local AI", L"C:\\");
  EXPECT_GT(relative.freeDiskBytes, 0u) << "a folder without a root asks the root folder";
}

bool PlantedVulkanLoaded() {
  // Any non-empty value counts; the 16-character buffer only bounds the read, and a longer value
  // still returns a size above zero.
  wchar_t value[16] = {};
  return GetEnvironmentVariableW(L"TAVRIN_PLANTED_VULKAN", value, 16) > 0;
}

// A vulkan-1.dll where the usual search finds it first (as beside the
// program) is never loaded: only the system folder is searched.
TEST(HardwareMeasurementTest, APlantedVulkanLoaderIsNeverLoaded) {
  // SetDllDirectoryW adds the planted folder to the standard search order, which
  // LOAD_LIBRARY_SEARCH_SYSTEM32 leaves out.
  ASSERT_TRUE(SetDllDirectoryW(TAVRIN_PLANTED_VULKAN_FOLDER));
  // Cleared first, so a value left by an earlier step cannot pass for a load.
  SetEnvironmentVariableW(L"TAVRIN_PLANTED_VULKAN", nullptr);
  MeasureHardware(L"C:\\users\\Public\\Tavrin Test\\Local AI", L"C:\\users\\Public");
  EXPECT_FALSE(PlantedVulkanLoaded());

  // The usual search does find the planted one.
  const HMODULE planted = LoadLibraryW(L"vulkan-1.dll");
  EXPECT_TRUE(PlantedVulkanLoaded());
  // Freeing the library and restoring the search path and the variable keep later tests
  // unaffected.
  if (planted) FreeLibrary(planted);
  SetDllDirectoryW(nullptr);
  SetEnvironmentVariableW(L"TAVRIN_PLANTED_VULKAN", nullptr);
}

}  // namespace
