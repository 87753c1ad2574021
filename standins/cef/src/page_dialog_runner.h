#ifndef CEF_SRC_PAGE_DIALOG_RUNNER_H_
#define CEF_SRC_PAGE_DIALOG_RUNNER_H_

#include <windows.h>

#include <functional>
#include <string>

#include "include/cef_browser.h"

// A page's alert, confirm, prompt or leave prompt, answered as CEF answers
// it: the client's CefJSDialogHandler when it takes the dialog (its
// callback answers), else a native box over |owner| titled with the page's
// origin: a message box, or a small input box for a prompt. A handler that
// declines with |suppress_message| set gets the page answered Cancel at
// once. |done| (accepted, the prompt's text) runs once; then the handler's
// OnDialogClosed. A native box runs its modal loop inside this call. UI
// thread.
struct PageDialog {
  enum class Type { kAlert, kConfirm, kPrompt, kLeave };
  Type type = Type::kAlert;
  std::string url;  // the frame's
  std::string message;
  std::string default_prompt;
  bool is_reload = false;  // a leave prompt for a reload
};

void RunPageDialog(CefRefPtr<CefBrowser> browser, HWND owner, const PageDialog& dialog,
                   std::function<void(bool accepted, const std::string& text)> done);

#endif  // CEF_SRC_PAGE_DIALOG_RUNNER_H_
