#ifndef CEF_SRC_CLIPBOARD_TEXT_H_
#define CEF_SRC_CLIPBOARD_TEXT_H_

#include <windows.h>

#include <optional>
#include <string>

// Text on the system clipboard, for the frames' copy, cut and paste and for
// the engine's copies and pastes. UI thread.

// Replaces the clipboard's content with |text| (CF_UNICODETEXT); false when
// the clipboard could not be had.
bool PutTextOnClipboard(HWND owner, const std::wstring& text);
// Empties the clipboard, which |owner| then owns; false when the clipboard
// could not be had.
bool EmptyTheClipboard(HWND owner);
// The clipboard's text, or nothing when it holds none.
std::optional<std::wstring> TextOnClipboard();

#endif  // CEF_SRC_CLIPBOARD_TEXT_H_
