/*
 * Turns the runtime's suggested name into one Windows can create, and picks a free path for it in
 * a folder. DownloadFileName cleans the name. ChooseUniqueDownloadPath then tries the bare name
 * and numbered variants, each fitted to the length limits by FitName, and asks a caller-supplied
 * test whether each is taken. IsDownloadPathTaken is that test: the probe's answer and every
 * existing record's path both count.
 */
#include "browser/download_names.h"

#include <wchar.h>

#include <algorithm>
#include <string>
#include <system_error>

#include "common/string_util.h"
#include "common/text_cut.h"

namespace {

// Windows drops dots and blanks at the end of a name.
void TrimNameEnd(std::wstring& name) {
  while (!name.empty() && (name.back() == L'.' || name.back() == L' ')) name.pop_back();
}

// A device's name (CON, NUL, COM1...), whatever follows its first dot and
// whatever its case: a file cannot be made under it.
bool IsReservedDeviceName(const std::wstring& name) {
  // Only the part before the first dot counts, with trailing blanks removed, so "PRN .log" is
  // checked as "PRN".
  std::wstring base = name.substr(0, name.find(L'.'));
  while (!base.empty() && base.back() == L' ') base.pop_back();
  for (const wchar_t* device : {L"CON", L"PRN", L"AUX", L"NUL"}) {
    if (_wcsicmp(base.c_str(), device) == 0) return true;
  }
  // COM and LPT need exactly one digit from 1 to 9, so COM0 and LPT10 are not reserved.
  return base.size() == 4 &&
         (_wcsnicmp(base.c_str(), L"COM", 3) == 0 || _wcsnicmp(base.c_str(), L"LPT", 3) == 0) &&
         base[3] >= L'1' && base[3] <= L'9';
}

// |stem| + |number| + |extension| in at most |max_units|: the stem is cut
// first, then the extension; the number stays. Empty when not even the
// number fits.
std::wstring FitName(std::wstring stem, const std::wstring& number, std::wstring extension,
                     size_t max_units) {
  // The number must leave at least one unit for the rest of the name.
  if (number.size() >= max_units) return L"";
  const size_t room = max_units - number.size();
  if (stem.size() + extension.size() > room) {
    if (extension.size() < room) {
      // With max_units 255 and number " (1)" the room is 251, so beside ".pdf" the stem is cut to
      // 247 units.
      CutUtf16(stem, room - extension.size());
    } else {
      // When the extension alone fills the room, it joins the stem and the two are cut from the
      // end as one text.
      stem += extension;
      extension.clear();
      CutUtf16(stem, room);
    }
  }
  std::wstring name = stem + number + extension;
  // A cut can end in a dot or blank, and trimming it makes the name shorter than the room.
  TrimNameEnd(name);
  return name;
}

}  // namespace

std::filesystem::path DownloadFileName(const CefString& suggested_name) {
  // filename() keeps only what follows the last separator and drops a drive, so "C:x.pdf" becomes
  // "x.pdf" and "C:" becomes empty.
  std::wstring name = std::filesystem::path(suggested_name.ToWString()).filename().wstring();
  TrimNameEnd(name);
  if (name.empty()) return L"download";
  // Prefixing "_" changes the base before the first dot, so the name is no longer a device's name.
  if (IsReservedDeviceName(name)) name.insert(0, 1, L'_');
  return name;
}

bool IsSameDownloadPath(const std::filesystem::path& candidate, const DownloadRecord& record) {
  const std::wstring recorded =
      std::filesystem::path(Utf8ToWide(record.path)).lexically_normal().wstring();
  return _wcsicmp(recorded.c_str(), candidate.lexically_normal().wstring().c_str()) == 0;
}

PathPresence ProbePath(const std::filesystem::path& path) {
  std::error_code error;
  // The error_code overload does not throw; an error, such as access denied, gives kUnknown.
  const bool exists = std::filesystem::exists(path, error);
  if (error) return PathPresence::kUnknown;
  return exists ? PathPresence::kPresent : PathPresence::kAbsent;
}

bool IsDownloadPathTaken(const std::filesystem::path& candidate, const DownloadMap& downloads,
                         const PathProbe& probe) {
  // Both kPresent and kUnknown count as taken; records are checked only when the probe answers
  // absent.
  if (probe(candidate) != PathPresence::kAbsent) return true;
  return std::any_of(downloads.begin(), downloads.end(), [&](const auto& entry) {
    return IsSameDownloadPath(candidate, entry.second);
  });
}

std::optional<std::filesystem::path> ChooseUniqueDownloadPath(
    const std::filesystem::path& folder, const std::filesystem::path& name,
    const std::function<bool(const std::filesystem::path&)>& is_taken) {
  const std::wstring stem = name.stem().wstring();
  const std::wstring extension = name.extension().wstring();
  // The path, separator included, within MAX_PATH less its end.
  const size_t folder_units = (folder / L"").wstring().size();
  if (folder_units >= kMaxDownloadPathUnits) return std::nullopt;
  // For a 204-unit folder the limit is 259 - 204 = 55 units, which leaves 51 for the stem beside
  // ".pdf".
  const size_t max_units = std::min(kMaxDownloadNameUnits, kMaxDownloadPathUnits - folder_units);
  for (int n = 0; n < kMaxDownloadNameAttempts; ++n) {
    // Attempt 0 uses the bare name; later attempts insert " (n)" between the stem and the
    // extension.
    const std::wstring number = n == 0 ? L"" : L" (" + std::to_wstring(n) + L")";
    const std::wstring fitted = FitName(stem, number, extension, max_units);
    // Numbers only grow longer, so once one does not fit, no later one would either.
    if (fitted.empty()) return std::nullopt;
    const std::filesystem::path candidate = folder / fitted;
    if (!is_taken(candidate)) return candidate;
  }
  return std::nullopt;
}
