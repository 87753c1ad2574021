#ifndef CEF_SRC_CONTEXT_MENU_RUNNER_H_
#define CEF_SRC_CONTEXT_MENU_RUNNER_H_

#include <windows.h>

#include "include/cef_browser.h"
#include "include/cef_frame.h"
#include "include/test/cef_test_handlers.h"

// A context menu that a page asked for (a right click it did not cancel),
// run as CEF runs it: a model holding the default items for |target|, the
// client's OnBeforeContextMenu, then the client's RunContextMenu or the
// native menu at |screen_point| (pixels) over |owner|; the chosen command
// goes to OnContextMenuCommand and, when the handler leaves it, to the
// runtime's own commands; OnContextMenuDismissed ends every menu that
// showed. A model left empty shows nothing. UI thread.
void RunPageContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        const cef_test::ContextMenuTarget& target, HWND owner,
                        POINT screen_point);

#endif  // CEF_SRC_CONTEXT_MENU_RUNNER_H_
