#include "services/update_files.h"

#include <chrono>
#include <string>
#include <system_error>

#include "common/folders.h"

namespace fs = std::filesystem;

bool IsStaleUpdateFile(const fs::path& path) {
  std::wstring extension = path.extension().wstring();
  for (wchar_t& c : extension) {
    if (c >= L'A' && c <= L'Z') c = static_cast<wchar_t>(c - L'A' + L'a');
  }
  if (extension != L".tmp" && extension != L".exe") return false;
  const std::wstring stem = path.stem().wstring();
  if (stem.size() < 4 || stem.compare(0, 3, L"TUP") != 0) return false;
  for (size_t i = 3; i < stem.size(); ++i) {
    const wchar_t c = stem[i];
    const bool hex =
        (c >= L'0' && c <= L'9') || (c >= L'a' && c <= L'f') || (c >= L'A' && c <= L'F');
    if (!hex) return false;
  }
  return true;
}

void RemoveStaleUpdateFiles(const fs::path& folder, fs::file_time_type cutoff) {
  std::error_code error;
  if (folder.empty() || !fs::is_directory(folder, error)) return;
  fs::directory_iterator entries(folder, error);
  if (error) return;
  for (const fs::directory_iterator end; entries != end; entries.increment(error)) {
    if (error) return;
    std::error_code entry_error;
    const fs::path& path = entries->path();
    if (!entries->is_regular_file(entry_error) || entry_error || !IsStaleUpdateFile(path)) {
      continue;
    }
    const fs::file_time_type written = fs::last_write_time(path, entry_error);
    if (entry_error || written >= cutoff) continue;
    fs::remove(path, entry_error);
  }
}

void CleanStaleUpdateFiles() {
  RemoveStaleUpdateFiles(GetUpdatesDir(), fs::file_time_type::clock::now() - std::chrono::hours(1));
}
