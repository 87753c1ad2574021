#include "common/folders.h"

#include <windows.h>

#include <knownfolders.h>

#include <system_error>

#include "common/known_folder.h"
#include "include/cef_command_line.h"
#include "include/cef_request_context.h"

namespace fs = std::filesystem;

namespace {

// The switch's value made absolute; empty when the switch is absent or empty,
// or when the value cannot be made absolute (the next source is used then).
fs::path AbsoluteSwitchPath(const char* name) {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  if (!command_line) return {};
  const std::wstring value = command_line->GetSwitchValue(name).ToWString();
  if (value.empty()) return {};
  std::error_code error;
  fs::path absolute = fs::absolute(value, error);
  return error ? fs::path() : absolute;
}

// The temporary folder; when even that is unknown the names below it are
// used relative to the current folder.
fs::path TempFolder() {
  std::error_code error;
  fs::path temp = fs::temp_directory_path(error);
  return error ? fs::path() : temp;
}

}  // namespace

fs::path GetProfileDir() {
  if (fs::path from_switch = AbsoluteSwitchPath("tavrin-user-data-dir"); !from_switch.empty()) {
    return from_switch;
  }
  if (CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext()) {
    const std::wstring cache_path = context->GetCachePath().ToWString();
    if (!cache_path.empty()) return cache_path;
  }
  return TempFolder() / L"Tavrin" / L"CEF" / L"User Data";
}

fs::path GetDownloadDirectory() {
  if (fs::path from_switch = AbsoluteSwitchPath("tavrin-download-dir"); !from_switch.empty()) {
    return from_switch;
  }
  if (auto downloads = GetKnownFolder(FOLDERID_Downloads)) return *downloads;
  return TempFolder() / L"Tavrin Downloads";
}

fs::path GetUpdatesDir() {
  auto local_app_data = GetKnownFolder(FOLDERID_LocalAppData);
  if (!local_app_data) return {};
  return *local_app_data / L"Halvo" / L"Tavrin" / L"updates";
}
