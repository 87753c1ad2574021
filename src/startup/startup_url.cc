/*
 * Finds the start URL among the arguments that follow the program name. They are scanned in order,
 * skipping empty ones and switches. The first one with an exact lower-case http(s) prefix is
 * returned unchanged. Otherwise the first existing regular file with an openable extension is
 * returned as a file URL built by the shell's path-to-URL call. The result is empty when no
 * argument qualifies.
 */
#include "startup/startup_url.h"

#include <windows.h>

#include <shellapi.h>
#include <shlwapi.h>

#include <algorithm>
#include <memory>
#include <system_error>

#include "common/ascii.h"
#include "common/openable_extensions.h"
#include "common/string_util.h"

namespace fs = std::filesystem;

namespace {

// Frees the argument array from CommandLineToArgvW, which must go back through LocalFree, whenever
// this function returns.
struct LocalFreeDeleter {
  void operator()(wchar_t** memory) const { LocalFree(memory); }
};

std::vector<std::wstring> ProcessArgumentsAfterProgram() {
  int count = 0;
  const std::unique_ptr<wchar_t*, LocalFreeDeleter> argv(
      CommandLineToArgvW(GetCommandLineW(), &count));
  if (!argv) return {};
  // std::min(count, 1) skips the program name; with a count of 0 the range is empty instead of
  // starting past the end.
  return std::vector<std::wstring>(argv.get() + std::min(count, 1), argv.get() + count);
}

bool IsExistingRegularFile(const fs::path& path) {
  std::error_code error;
  // The error_code overload never throws; a path that cannot be read counts as no file.
  return fs::is_regular_file(fs::status(path, error)) && !error;
}

}  // namespace

std::string GetStartupUrl() { return GetStartupUrlFromArguments(ProcessArgumentsAfterProgram()); }

std::string GetStartupUrlFromArguments(const std::vector<std::wstring>& arguments) {
  for (const std::wstring& argument : arguments) {
    if (argument.empty() || argument.starts_with(L"--")) continue;
    const std::string utf8 = WideToUtf8(argument);
    if (utf8.starts_with("https://") || utf8.starts_with("http://")) return utf8;

    std::error_code error;
    // Relative names resolve against the current folder.
    const fs::path absolute = fs::absolute(argument, error);
    if (error || !IsExistingRegularFile(absolute)) continue;
    if (IsOpenableFileExtension(absolute)) return FilePathToUrl(absolute);
  }
  return {};
}

bool IsOpenableFileExtension(const fs::path& path) {
  // A name such as ".pdf" has an empty extension, so it never matches; lower-casing lets "doc.PDF"
  // match.
  const std::string extension = AsciiLower(WideToUtf8(path.filename().extension().wstring()));
  return std::find(kOpenableExtensions.begin(), kOpenableExtensions.end(), extension) !=
         kOpenableExtensions.end();
}

std::string FilePathToUrl(const fs::path& path) {
  std::error_code error;
  const fs::path absolute = fs::absolute(path, error);
  if (error) return {};
  // The buffer holds 32768 wide characters, the longest extended path; length goes in as its
  // capacity.
  std::wstring url(32768, L'\0');
  DWORD length = static_cast<DWORD>(url.size());
  if (FAILED(UrlCreateFromPathW(absolute.c_str(), url.data(), &length, 0))) return {};
  // The buffer was filled with NULs, so the URL ends at the first one.
  url.resize(wcsnlen(url.c_str(), url.size()));
  return WideToUtf8(url);
}
