#ifndef TAVRIN_BROWSER_MAIN_WINDOW_SUBCLASS_H_
#define TAVRIN_BROWSER_MAIN_WINDOW_SUBCLASS_H_

#include <windows.h>

// Hides the native popover when the main window moves, resizes, changes DPI
// or loses activation, and receives a second instance's start URL. It reaches
// the client through its global instance, so it never outlives it.
LRESULT CALLBACK MainWindowSubclassProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                                        UINT_PTR subclass_id, DWORD_PTR reference_data);

// Installs the subclass and the property by which a second instance finds
// the main window.
void AttachMainWindowSubclass(HWND window, const void* client);
void RemoveMainWindowProperty(HWND window);

#endif  // TAVRIN_BROWSER_MAIN_WINDOW_SUBCLASS_H_
