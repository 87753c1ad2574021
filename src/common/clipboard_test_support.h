#ifndef TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_
#define TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_

#include <windows.h>

#include <string>

// The clipboard's Unicode text: empty when it holds none, "<not open>" when
// the clipboard cannot be opened.
inline std::wstring ReadClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<not open>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

#endif  // TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_
