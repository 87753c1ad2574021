/*
 * Answers CefGetPath from test overrides first and from the system second. Overrides live in a
 * mutex-guarded map keyed by PathKey and are set and cleared through cef_test. An override with an
 * empty path makes its key report unknown. Without an override, SystemPath maps each supported key
 * to a Win32 or shell query, and unsupported keys or failing queries give no path.
 */
#include "include/cef_path_util.h"

#include <windows.h>

#include <shlobj.h>

#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "include/test/cef_test_control.h"
#include "src/message_window.h"

namespace {

struct PathOverrides {
  std::mutex mutex;
  std::map<PathKey, std::wstring> paths;
};

PathOverrides& Overrides() {
  static PathOverrides overrides;
  return overrides;
}

// A result that fills the whole buffer may be truncated, so the buffer doubles and the call
// repeats: 260, then 520, then 1040. A length of zero is a failure.
std::optional<std::wstring> ModuleFileName(HMODULE module) {
  std::wstring buffer(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length =
        GetModuleFileNameW(module, buffer.data(), static_cast<DWORD>(buffer.size()));
    if (length == 0) return std::nullopt;
    if (length < buffer.size()) return buffer.substr(0, length);
    buffer.resize(buffer.size() * 2);
  }
}

// Cuts at the last backslash or slash, so C:\app\x.exe gives C:\app. A name with no separator
// gives no directory.
std::optional<std::wstring> DirectoryOf(std::optional<std::wstring> file) {
  if (!file) return std::nullopt;
  const size_t separator = file->find_last_of(L"\\/");
  if (separator == std::wstring::npos) return std::nullopt;
  return file->substr(0, separator);
}

std::optional<std::wstring> TempDirectory() {
  wchar_t buffer[MAX_PATH + 2] = {};
  // GetTempPathW returns the length without the null when the path fits, or the required size when
  // it does not. Anything over MAX_PATH + 1 is therefore treated as failure.
  const DWORD length = GetTempPathW(MAX_PATH + 2, buffer);
  if (length == 0 || length > MAX_PATH + 1) return std::nullopt;
  std::wstring path(buffer, length);
  while (path.size() > 3 && (path.back() == L'\\' || path.back() == L'/')) path.pop_back();
  return path;
}

std::optional<std::wstring> CurrentDirectory() {
  // The first call returns the size including the null terminator. A second result at or above
  // that size means the directory changed between the two calls.
  const DWORD size = GetCurrentDirectoryW(0, nullptr);
  if (size == 0) return std::nullopt;
  std::wstring buffer(size, L'\0');
  const DWORD length = GetCurrentDirectoryW(size, buffer.data());
  if (length == 0 || length >= size) return std::nullopt;
  buffer.resize(length);
  return buffer;
}

struct CoTaskMemDeleter {
  void operator()(wchar_t* text) const { CoTaskMemFree(text); }
};

std::optional<std::wstring> LocalAppData() {
  wchar_t* raw = nullptr;
  const HRESULT result = SHGetKnownFolderPath(FOLDERID_LocalAppData, 0, nullptr, &raw);
  // The shell's string is freed through CoTaskMemFree on every path, including failure.
  std::unique_ptr<wchar_t, CoTaskMemDeleter> path(raw);
  if (FAILED(result) || !path) return std::nullopt;
  return std::wstring(path.get());
}

std::optional<std::wstring> SystemPath(PathKey key) {
  switch (key) {
    case PK_FILE_EXE:
      return ModuleFileName(nullptr);
    case PK_DIR_EXE:
      return DirectoryOf(ModuleFileName(nullptr));
    case PK_FILE_MODULE:
      return ModuleFileName(cef_internal::RuntimeModule());
    case PK_DIR_MODULE:
      return DirectoryOf(ModuleFileName(cef_internal::RuntimeModule()));
    case PK_DIR_TEMP:
      return TempDirectory();
    case PK_DIR_CURRENT:
      return CurrentDirectory();
    case PK_LOCAL_APP_DATA:
      return LocalAppData();
    default:
      return std::nullopt;
  }
}

}  // namespace

bool CefGetPath(PathKey key, CefString& path) {
  std::optional<std::wstring> found;
  {
    PathOverrides& overrides = Overrides();
    std::lock_guard lock(overrides.mutex);
    const auto it = overrides.paths.find(key);
    if (it != overrides.paths.end()) {
      if (it->second.empty()) return false;  // overridden as unknown
      found = it->second;
    }
  }
  // Only keys with no override fall back to the system query.
  if (!found) found = SystemPath(key);
  if (!found) return false;
  path = *found;
  return true;
}

namespace cef_test {

void OverridePath(PathKey key, const CefString& path) {
  PathOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  // Storing an empty path makes CefGetPath fail for |key|; ClearPathOverride brings back the
  // system value.
  overrides.paths[key] = path.ToWString();
}

void ClearPathOverride(PathKey key) {
  PathOverrides& overrides = Overrides();
  std::lock_guard lock(overrides.mutex);
  overrides.paths.erase(key);
}

}  // namespace cef_test
