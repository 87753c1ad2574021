/*
 * Checks a WM_COPYDATA message's tag, size and text, and returns its URL with trailing NULs
 * dropped, or nothing.
 */
#include "browser/hand_over_message.h"

#include "startup/instance_names.h"

std::optional<std::wstring> ReadHandOverUrl(const COPYDATASTRUCT* data) {
  if (!data || data->dwData != kStartUrlHandOverTag || !data->lpData) return std::nullopt;
  if (data->cbData < 2 || data->cbData > kMaxHandOverBytes || data->cbData % 2 != 0) {
    return std::nullopt;
  }
  // cbData / 2 is the count of 16-bit wchar_t units.
  std::wstring url(static_cast<const wchar_t*>(data->lpData), data->cbData / 2);
  while (!url.empty() && url.back() == L'\0') url.pop_back();
  if (url.empty() || url.find(L'\0') != std::wstring::npos) return std::nullopt;
  return url;
}
