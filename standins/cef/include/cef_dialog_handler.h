#ifndef CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
#define CEF_INCLUDE_CEF_DIALOG_HANDLER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_browser.h"

// Answers a file dialog; only the first call counts. Released without an
// answer, the dialog is cancelled.
class CefFileDialogCallback : public virtual CefBaseRefCounted {
 public:
  // The chosen files (full paths); none cancels.
  virtual void Continue(const std::vector<CefString>& file_paths) = 0;
  virtual void Cancel() = 0;
};

// File dialogs: a page's file chooser and CefBrowserHost::RunFileDialog.
// UI thread.
class CefDialogHandler : public virtual CefBaseRefCounted {
 public:
  typedef cef_file_dialog_mode_t FileDialogMode;

  // True to answer through |callback|; false shows the runtime's own
  // dialog. |accept_filters| as given ("image/*", ".png", "Images|.png;.jpg");
  // |accept_extensions| and |accept_descriptions| hold, for each filter, its
  // extensions (";"-separated, with dots) and its description (may be empty).
  virtual bool OnFileDialog(CefRefPtr<CefBrowser> /*browser*/, FileDialogMode /*mode*/,
                            const CefString& /*title*/, const CefString& /*default_file_path*/,
                            const std::vector<CefString>& /*accept_filters*/,
                            const std::vector<CefString>& /*accept_extensions*/,
                            const std::vector<CefString>& /*accept_descriptions*/,
                            CefRefPtr<CefFileDialogCallback> /*callback*/) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_DIALOG_HANDLER_H_
