#include "browser/main_window_subclass.h"

#include <commctrl.h>

#include "browser/hand_over_message.h"
#include "browser/tavrin_handler.h"
#include "common/string_util.h"
#include "startup/instance_names.h"

namespace {

void DismissPopover() {
  if (TavrinHandler* client = TavrinHandler::GetClientInstance()) {
    client->DismissPopoverOnWindowChange();
  }
}

LRESULT ReceiveHandOver(LPARAM lparam) {
  const std::optional<std::wstring> url =
      ReadHandOverUrl(reinterpret_cast<const COPYDATASTRUCT*>(lparam));
  TavrinHandler* client = TavrinHandler::GetClientInstance();
  // The second instance hears whether the URL was taken.
  if (!url || !client) return 0;
  return client->NotifyExternalOpen(WideToUtf8(*url)) ? 1 : 0;
}

}  // namespace

LRESULT CALLBACK MainWindowSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR subclass_id, DWORD_PTR /*reference_data*/) {
  switch (message) {
    case WM_MOVE:
    case WM_SIZE:
    case WM_DPICHANGED:
      DismissPopover();
      break;
    case WM_ACTIVATE:
      if (LOWORD(wparam) == WA_INACTIVE) DismissPopover();
      break;
    case WM_ACTIVATEAPP:
      if (!wparam) DismissPopover();
      break;
    case WM_COPYDATA:
      return ReceiveHandOver(lparam);
    case WM_NCDESTROY:
      RemoveWindowSubclass(window, &MainWindowSubclassProc, subclass_id);
      break;
  }
  return DefSubclassProc(window, message, wparam, lparam);
}

void AttachMainWindowSubclass(HWND window, const void* client) {
  // Only the property's presence is ever read; its value names the client.
  SetPropW(window, kMainWindowProperty, const_cast<void*>(client));
  SetWindowSubclass(window, &MainWindowSubclassProc, kStartUrlHandOverTag, 0);
}

void RemoveMainWindowProperty(HWND window) { RemovePropW(window, kMainWindowProperty); }
