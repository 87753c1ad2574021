#ifndef CEF_SRC_FILE_DIALOG_RUNNER_H_
#define CEF_SRC_FILE_DIALOG_RUNNER_H_

#include <windows.h>

#include <functional>
#include <string>
#include <vector>

#include "include/cef_browser.h"

// A file dialog that a page's file chooser or RunFileDialog asks for, run
// as CEF runs it: the client's CefDialogHandler::OnFileDialog when it takes
// the dialog (its callback answers), else the system's dialog over |owner|
// (native_file_dialog.h). |done| gets the chosen paths (Windows paths; none
// when cancelled) once. The system's dialog runs its modal loop inside this
// call. UI thread.
struct FileDialogRequest {
  cef_file_dialog_mode_t mode = FILE_DIALOG_OPEN;
  std::wstring title;
  std::wstring default_path;
  std::vector<CefString> accept_filters;
};

void RunFileDialogFor(CefRefPtr<CefBrowser> browser, HWND owner, const FileDialogRequest& request,
                      std::function<void(std::vector<std::wstring>)> done);

#endif  // CEF_SRC_FILE_DIALOG_RUNNER_H_
