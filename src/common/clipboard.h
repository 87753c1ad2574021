#ifndef TAVRIN_COMMON_CLIPBOARD_H_
#define TAVRIN_COMMON_CLIPBOARD_H_

#include <windows.h>

#include <string_view>

// Puts UTF-8 text on the Windows clipboard as Unicode text. True only when
// the clipboard took it. The text is made ready before the clipboard is
// emptied, so text that is empty or not UTF-8, a lack of memory or a
// clipboard that another window holds leave the clipboard as it was (a
// clipboard opened for a moment, as clipboard monitors and the system's
// clipboard manager open it after each change, is waited for); should
// the system refuse the text once it has been emptied, the clipboard is
// left empty. UI thread only.
bool CopyTextToClipboard(std::string_view text);

// The same for a secret such as a password: in the same clipboard session
// the text is marked with the registered formats by which Windows keeps it
// out of the clipboard history and the cloud clipboard and tells clipboard
// monitors to leave it alone, so it lives only as long as the clipboard
// holds it. Without the marks the text is not put on the clipboard at all.
bool CopySecretToClipboard(std::string_view secret);

// A movable memory block holding |utf8| as UTF-16 text and its terminating
// zero, as the clipboard takes it; null when the text is empty or not UTF-8,
// or the block cannot be made. The text is converted right into the block,
// so no other copy of it is made.
HGLOBAL MakeClipboardTextBlock(std::string_view utf8);

// CopyTextToClipboard or, with |secret|, CopySecretToClipboard, with another
// maker of the text's block, which tests use to make it fail.
bool CopyTextToClipboard(std::string_view text, bool secret,
                         HGLOBAL (*make_block)(std::string_view utf8));

#endif  // TAVRIN_COMMON_CLIPBOARD_H_
