#ifndef CEF_SRC_NATIVE_MENU_H_
#define CEF_SRC_NATIVE_MENU_H_

#include <windows.h>

#include "include/cef_menu_model.h"

// Shows |model| as a native popup menu at |screen_point| (pixels), owned by
// |owner|, and waits until it closes: the chosen command's id, or 0 when the
// menu was dismissed. Hidden items are left out, disabled ones greyed, check
// items checked, sub-menus opened as sub-menus. UI thread; the menu's modal
// loop runs the runtime's tasks.
int RunNativeMenu(HWND owner, POINT screen_point, CefRefPtr<CefMenuModel> model);

#endif  // CEF_SRC_NATIVE_MENU_H_
