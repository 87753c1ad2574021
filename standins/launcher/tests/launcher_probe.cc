// An application library stand-in: its RunWinMain writes down what the
// launcher handed it, as UTF-16 lines into the file named by the environment
// variable TAVRIN_LAUNCHER_PROBE_OUT, and returns 42.

#include <windows.h>

#include <memory>
#include <string>

#include "launcher_records.h"
#include "startup/run_win_main.h"

namespace {

struct FileCloser {
  void operator()(HANDLE file) const {
    if (file != INVALID_HANDLE_VALUE) CloseHandle(file);
  }
};

// Empty when the variable is unset or does not fit; for a value too long, GetEnvironmentVariableW
// returns the size needed, which is at least MAX_PATH.
std::wstring ReportPath() {
  wchar_t path[MAX_PATH];
  const DWORD length = GetEnvironmentVariableW(L"TAVRIN_LAUNCHER_PROBE_OUT", path, MAX_PATH);
  if (length == 0 || length >= MAX_PATH) return {};
  return path;
}

void WriteReport(const std::wstring& text) {
  const std::wstring path = ReportPath();
  if (path.empty()) return;
  // CREATE_ALWAYS replaces any earlier report; the file is not shared while open.
  const std::unique_ptr<void, FileCloser> file(CreateFileW(
      path.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (file.get() == INVALID_HANDLE_VALUE) return;
  DWORD written = 0;
  // Raw UTF-16 with no byte-order mark; the test reads the bytes straight back as wchar_t.
  WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size() * sizeof(wchar_t)), &written,
            nullptr);
}

}  // namespace

extern "C" __declspec(dllexport) int RunWinMain(HINSTANCE instance, LPWSTR command_line,
                                                int show_command, LauncherSandboxInfo* sandbox_info,
                                                LauncherVersionInfo* version_info) {
  std::wstring report;
  report +=
      L"instance_is_exe=" + std::to_wstring(instance == GetModuleHandleW(nullptr) ? 1 : 0) + L"\n";
  report += L"show=" + std::to_wstring(show_command) + L"\n";
  report += L"sandbox_null=" + std::to_wstring(sandbox_info == nullptr ? 1 : 0) + L"\n";
  if (version_info) {
    report += L"version_size=" + std::to_wstring(version_info->size) + L"\n";
    report += L"version=" + std::to_wstring(version_info->major) + L"." +
              std::to_wstring(version_info->minor) + L"." + std::to_wstring(version_info->build) +
              L"." + std::to_wstring(version_info->revision) + L"\n";
  } else {
    report += L"version=null\n";
  }
  report += L"command_line=" + std::wstring(command_line ? command_line : L"(null)") + L"\n";
  WriteReport(report);
  // A value the launcher would not make by itself, so the test can see that the launcher returns
  // RunWinMain's result.
  return 42;
}
