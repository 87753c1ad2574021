#include "startup/user_data_dir.h"

#include <windows.h>

#include <shlobj.h>

#include <system_error>

#include "include/cef_command_line.h"

namespace fs = std::filesystem;

namespace {

fs::path SwitchFolder(const std::wstring& command_line) {
  CefRefPtr<CefCommandLine> parsed = CefCommandLine::CreateCommandLine();
  parsed->InitFromString(command_line);
  const std::wstring value = parsed->GetSwitchValue("tavrin-user-data-dir").ToWString();
  if (value.empty()) return {};
  // A value the file system cannot resolve counts as absent, so the profile
  // still has a home; the profile folder's own lookup falls back the same way.
  std::error_code error;
  fs::path absolute = fs::absolute(value, error);
  return error ? fs::path() : absolute;
}

fs::path BelowLocalAppDataOrTemp() {
  wchar_t folder[MAX_PATH] = {};
  if (SUCCEEDED(SHGetFolderPathW(nullptr, CSIDL_LOCAL_APPDATA, nullptr, 0, folder))) {
    return fs::path(folder) / L"Tavrin" / L"CEF" / L"User Data";
  }
  wchar_t temp[MAX_PATH + 1] = {};
  GetTempPathW(MAX_PATH + 1, temp);
  return fs::path(temp) / L"Tavrin" / L"CEF" / L"User Data";
}

}  // namespace

fs::path GetCefUserDataDir() { return CefUserDataDirFor(GetCommandLineW()); }

fs::path CefUserDataDirFor(const std::wstring& command_line) {
  if (fs::path from_switch = SwitchFolder(command_line); !from_switch.empty()) return from_switch;
  return BelowLocalAppDataOrTemp();
}

fs::path GetCefLogFile(const fs::path& user_data_dir) {
  return user_data_dir.parent_path() / L"tavrin-cef.log";
}
