#include "browser/download_names.h"

#include <wchar.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "common/string_util.h"

std::filesystem::path DownloadFileName(const CefString& suggested_name) {
  std::filesystem::path name = std::filesystem::path(suggested_name.ToWString()).filename();
  if (name.empty()) return L"download";
  return name;
}

bool IsSameDownloadPath(const std::filesystem::path& candidate, const DownloadRecord& record) {
  const std::wstring recorded =
      std::filesystem::path(Utf8ToWide(record.path)).lexically_normal().wstring();
  return _wcsicmp(recorded.c_str(), candidate.lexically_normal().wstring().c_str()) == 0;
}

PathPresence ProbePath(const std::filesystem::path& path) {
  std::error_code error;
  const bool exists = std::filesystem::exists(path, error);
  if (error) return PathPresence::kUnknown;
  return exists ? PathPresence::kPresent : PathPresence::kAbsent;
}

bool IsDownloadPathTaken(const std::filesystem::path& candidate, const DownloadMap& downloads,
                         const PathProbe& probe) {
  if (probe(candidate) != PathPresence::kAbsent) return true;
  return std::any_of(downloads.begin(), downloads.end(), [&](const auto& entry) {
    return IsSameDownloadPath(candidate, entry.second);
  });
}

std::optional<std::filesystem::path> ChooseUniqueDownloadPath(
    const std::filesystem::path& folder, const std::filesystem::path& name,
    const std::function<bool(const std::filesystem::path&)>& is_taken) {
  std::filesystem::path candidate = folder / name;
  const std::wstring stem = candidate.stem().wstring();
  const std::wstring extension = candidate.extension().wstring();
  for (int n = 1; n <= kMaxDownloadNameAttempts; ++n) {
    if (!is_taken(candidate)) return candidate;
    candidate = folder / (stem + L" (" + std::to_wstring(n) + L")" + extension);
  }
  return std::nullopt;
}
