#ifndef TAVRIN_BROWSER_HAND_OVER_MESSAGE_H_
#define TAVRIN_BROWSER_HAND_OVER_MESSAGE_H_

#include <windows.h>

#include <optional>
#include <string>

// The start URL in a second instance's WM_COPYDATA message, when the message
// is well formed: the right tag, an even size of 2 to 65536 bytes, and text
// without a NUL inside (trailing NULs are dropped).
std::optional<std::wstring> ReadHandOverUrl(const COPYDATASTRUCT* data);

#endif  // TAVRIN_BROWSER_HAND_OVER_MESSAGE_H_
