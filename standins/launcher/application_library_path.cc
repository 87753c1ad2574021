#include "application_library_path.h"

#include <windows.h>

namespace {

// Long paths are allowed by the manifest, so the path may exceed MAX_PATH.
constexpr DWORD kLongestPath = 32768;

std::wstring OwnExecutablePath() {
  std::wstring path(MAX_PATH, L'\0');
  while (true) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      return path;
    }
    // The buffer was too small and the path came back cut short.
    if (path.size() >= kLongestPath) return {};
    path.resize(path.size() * 2);
  }
}

}  // namespace

std::wstring ApplicationLibraryPath() {
  std::wstring path = OwnExecutablePath();
  if (path.empty()) return {};
  const size_t name_start = path.find_last_of(L"\\/") + 1;  // npos + 1 == 0
  const size_t dot = path.rfind(L'.');
  if (dot != std::wstring::npos && dot >= name_start) path.resize(dot);
  return path + L".dll";
}
