#ifndef TAVRIN_COMMON_CLIPBOARD_H_
#define TAVRIN_COMMON_CLIPBOARD_H_

#include <windows.h>

#include <string>
#include <string_view>

// Puts UTF-8 text on the Windows clipboard as Unicode text. True only when
// the clipboard took it. The text is made ready before the clipboard is
// emptied, so text that is empty or not UTF-8, a lack of memory or a
// clipboard that another window holds leave the clipboard as it was; should
// the system refuse the text once it has been emptied, the clipboard is
// left empty. UI thread only.
bool CopyTextToClipboard(std::string_view text);

// A movable memory block holding |text| and its terminating zero, as the
// clipboard takes it; null when it cannot be made.
HGLOBAL MakeClipboardTextBlock(const std::wstring& text);

// The same with another maker of the block, which tests use to make it fail.
bool CopyTextToClipboard(std::string_view text, HGLOBAL (*make_block)(const std::wstring& text));

#endif  // TAVRIN_COMMON_CLIPBOARD_H_
