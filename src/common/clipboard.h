#ifndef TAVRIN_COMMON_CLIPBOARD_H_
#define TAVRIN_COMMON_CLIPBOARD_H_

#include <string_view>

// Puts UTF-8 text on the Windows clipboard as Unicode text. True only when
// the clipboard took it; on every failure the clipboard keeps what it held.
// UI thread only.
bool CopyTextToClipboard(std::string_view text);

#endif  // TAVRIN_COMMON_CLIPBOARD_H_
