#ifndef TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_
#define TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_

#include <windows.h>

#include <optional>
#include <string>

// Opens the clipboard for this thread, waiting while another window has it
// open: the system's clipboard manager opens it for a moment after each
// change (Wine's, to hand the change to the other programs of the X
// display). False when it stays held for seconds.
inline bool OpenClipboardToRead() {
  for (int waited_ms = 0; !OpenClipboard(nullptr); waited_ms += 5) {
    if (waited_ms >= 10000) return false;
    Sleep(5);
  }
  return true;
}

// The clipboard's Unicode text: empty when it holds none, "<not open>" when
// the clipboard cannot be opened.
inline std::wstring ReadClipboardText() {
  std::wstring text;
  if (!OpenClipboardToRead()) return L"<not open>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

// The DWORD that the clipboard holds in the registered format |name|;
// nothing when it holds no such data (or cannot be opened).
inline std::optional<DWORD> ReadClipboardDword(const wchar_t* name) {
  std::optional<DWORD> value;
  const UINT format = RegisterClipboardFormatW(name);
  if (format == 0 || !OpenClipboardToRead()) return value;
  if (HANDLE data = GetClipboardData(format); data && GlobalSize(data) >= sizeof(DWORD)) {
    if (const auto* dword = static_cast<const DWORD*>(GlobalLock(data))) {
      value = *dword;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return value;
}

// The formats by which a copied secret stays out of the clipboard history,
// the cloud clipboard and clipboard monitors.
inline constexpr const wchar_t* kSecretClipboardMarks[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};

#endif  // TAVRIN_COMMON_CLIPBOARD_TEST_SUPPORT_H_
