#ifndef CEF_SRC_NATIVE_DIALOGS_H_
#define CEF_SRC_NATIVE_DIALOGS_H_

#include <windows.h>

#include <optional>
#include <string>

// The runtime's own boxes for a page's dialogs, modal to |owner|. UI thread;
// their modal loops run the runtime's tasks.

// A message box with OK (and Cancel when |can_cancel|): true for OK.
bool ShowMessageBox(HWND owner, const std::wstring& title, const std::wstring& text,
                    bool can_cancel);

// A small box with |text|, a field holding |default_text|, OK and Cancel:
// the field's text for OK, nothing for Cancel.
std::optional<std::wstring> ShowInputBox(HWND owner, const std::wstring& title,
                                         const std::wstring& text,
                                         const std::wstring& default_text);

#endif  // CEF_SRC_NATIVE_DIALOGS_H_
