#ifndef CEF_SRC_NATIVE_UI_ANSWERS_H_
#define CEF_SRC_NATIVE_UI_ANSWERS_H_

#include <string>
#include <vector>

#include "include/test/cef_test_native_ui.h"

// Answers for the runtime's native UI, queued by tests (cef_test, or the
// remote test controls) and taken by the next UI of their kind. UI thread.
namespace native_ui {

using Kind = cef_test::NativeUiKind;

struct Answer {
  Kind kind = Kind::kMenu;
  bool accept = false;              // boxes and dialogs: false cancels
  int command_id = 0;               // menus: 0 dismisses
  std::wstring text;                // input boxes
  std::vector<std::wstring> paths;  // file dialogs
};

void QueueAnswer(Answer answer);

// Called by a native UI of |kind| just before its modal loop: records it and,
// when an answer waits for that kind, works the UI's window from tasks that
// run inside the loop once the window is up.
void WillShow(cef_test::ShownNativeUi shown);

// Drops the queued answers and the record (CefShutdown).
void Forget();

}  // namespace native_ui

#endif  // CEF_SRC_NATIVE_UI_ANSWERS_H_
