// A library named like the Vulkan loader that tells the process it was
// loaded: planted beside a program, it must never be.

#include <windows.h>

BOOL WINAPI DllMain(HINSTANCE /*instance*/, DWORD reason, LPVOID /*reserved*/) {
  if (reason == DLL_PROCESS_ATTACH) SetEnvironmentVariableW(L"TAVRIN_PLANTED_VULKAN", L"loaded");
  return TRUE;
}
