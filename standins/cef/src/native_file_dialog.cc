/*
 * Shows the system open or save dialog through OPENFILENAMEW: it builds the type list from the
 * accept filters, seeds a large result buffer with the default path, and splits the returned
 * buffer into full paths. The dialog is reported to native_ui::WillShow before it opens.
 */
#include "src/native_file_dialog.h"

#include <commdlg.h>

#include <algorithm>

#include "include/internal/cef_string.h"
#include "src/native_ui_answers.h"

namespace {

// Room for many chosen names.
constexpr size_t kResultChars = 32768;

// The dialog's type list: pairs of texts, each ending with a NUL, and a NUL
// after the last pair.
std::wstring TypeList(const std::vector<AcceptFilter>& filters) {
  std::wstring list;
  for (const AcceptFilter& filter : filters) {
    const std::wstring pattern = PatternOf(filter);
    // A filter with no pattern is left out, so an empty filter list leaves only the All files
    // pair.
    if (pattern.empty()) continue;
    const std::wstring name =
        filter.description.empty() ? pattern : filter.description + L" (" + pattern + L")";
    list += name + L'\0' + pattern + L'\0';
  }
  list += std::wstring(L"All files (*.*)") + L'\0' + L"*.*" + L'\0';
  return list;
}

// The paths of a dialog's result: one full path, or (several files) the
// folder followed by the names.
std::vector<std::wstring> PathsOf(const std::wstring& result) {
  std::vector<std::wstring> parts;
  // An empty string, which is the double NUL ending a multiple selection, stops the loop;
  // "C:\dir\0a.txt\0b.txt\0\0" gives three parts.
  for (size_t start = 0; start < result.size() && result[start];) {
    const size_t end = result.find(L'\0', start);
    parts.push_back(result.substr(start, end - start));
    start = end + 1;
  }
  // One part is already a full path; with more, the folder is joined to each name, giving
  // "C:\dir\a.txt" and "C:\dir\b.txt", and a root such as "C:\" gets no second backslash.
  if (parts.size() < 2) return parts;
  std::wstring folder = parts.front();
  if (folder.back() != L'\\') folder += L'\\';
  std::vector<std::wstring> paths;
  for (size_t i = 1; i < parts.size(); ++i) paths.push_back(folder + parts[i]);
  return paths;
}

}  // namespace

std::vector<std::wstring> ShowFileDialog(HWND owner, cef_file_dialog_mode_t mode,
                                         const std::wstring& title,
                                         const std::wstring& default_path,
                                         const std::vector<AcceptFilter>& filters) {
  if (mode == FILE_DIALOG_OPEN_FOLDER) return {};
  native_ui::WillShow({native_ui::Kind::kFileDialog, CefString(title).ToString(), {}, {}});
  std::wstring result(kResultChars, L'\0');
  // At most kResultChars-1 characters are copied, so the buffer keeps a terminating NUL and a
  // longer default path is cut.
  default_path.copy(result.data(), std::min(default_path.size(), kResultChars - 1));
  const std::wstring types = TypeList(filters);
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = types.c_str();
  dialog.lpstrFile = result.data();
  dialog.nMaxFile = static_cast<DWORD>(result.size());
  dialog.lpstrTitle = title.empty() ? nullptr : title.c_str();
  dialog.Flags = OFN_EXPLORER | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  if (mode == FILE_DIALOG_SAVE) {
    dialog.Flags |= OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST;
    return GetSaveFileNameW(&dialog) ? PathsOf(result) : std::vector<std::wstring>();
  }
  dialog.Flags |= OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST;
  if (mode == FILE_DIALOG_OPEN_MULTIPLE) dialog.Flags |= OFN_ALLOWMULTISELECT;
  return GetOpenFileNameW(&dialog) ? PathsOf(result) : std::vector<std::wstring>();
}
