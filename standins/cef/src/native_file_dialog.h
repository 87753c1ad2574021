#ifndef CEF_SRC_NATIVE_FILE_DIALOG_H_
#define CEF_SRC_NATIVE_FILE_DIALOG_H_

#include <windows.h>

#include <string>
#include <vector>

#include "include/internal/cef_types_browser.h"
#include "src/accept_filters.h"

// The system's open (or save) dialog, modal to |owner|: the chosen files'
// full paths, none when cancelled. FILE_DIALOG_OPEN picks one existing
// file, FILE_DIALOG_OPEN_MULTIPLE several, FILE_DIALOG_SAVE names one;
// FILE_DIALOG_OPEN_FOLDER is not offered (nothing is chosen). Each filter
// with extensions is an entry of the dialog's type list, in order, and
// "All files" comes last. UI thread; the dialog's modal loop runs the
// runtime's tasks.
std::vector<std::wstring> ShowFileDialog(HWND owner, cef_file_dialog_mode_t mode,
                                         const std::wstring& title,
                                         const std::wstring& default_path,
                                         const std::vector<AcceptFilter>& filters);

#endif  // CEF_SRC_NATIVE_FILE_DIALOG_H_
