#ifndef CEF_INCLUDE_TEST_CEF_TEST_NATIVE_UI_H_
#define CEF_INCLUDE_TEST_CEF_TEST_NATIVE_UI_H_

#include <optional>
#include <string>
#include <vector>

// The runtime's native UI (context menus, the page's message and input
// boxes, file dialogs) answered as a user would, so that tests need no
// person: a queued answer waits for the next UI of its kind, finds its window
// once it is up and works it (menu keys, the box's buttons, the dialog's file
// name field). An answer that cannot be given within a minute closes the
// UI (dismissed, cancelled). Namespace cef_test, UI thread.
namespace cef_test {

enum class NativeUiKind { kMenu, kMessageBox, kInputBox, kFileDialog };

// The next native context menu: the item |command_id| is chosen with the
// keyboard; 0, or an id that is not an enabled item, dismisses the menu.
void AnswerNextMenu(int command_id);
// The next message box: OK (true) or Cancel.
void AnswerNextMessageBox(bool accept);
// The next input box: |text| typed and OK, or Cancel without text.
void AnswerNextInputBox(std::optional<std::string> text);
// The next file dialog: |paths| (Windows paths, UTF-8, all in one folder)
// chosen and Open; none cancels.
void AnswerNextFileDialog(std::vector<std::string> paths);

// What the runtime showed, in order (the latest 1000).
struct ShownNativeUi {
  NativeUiKind kind = NativeUiKind::kMenu;
  std::string title;               // a box's or dialog's title (UTF-8)
  std::string text;                // a box's message
  std::vector<std::string> items;  // a menu's labels ("-" for a separator)
};
std::vector<ShownNativeUi> GetShownNativeUi();

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_NATIVE_UI_H_
