#ifndef TAVRIN_STARTUP_ACTIVATE_RUNNING_INSTANCE_H_
#define TAVRIN_STARTUP_ACTIVATE_RUNNING_INSTANCE_H_

#include <windows.h>

#include <string>

// Raises the running instance's main window and hands it the start URL (when
// there is one). False when no such window was found or it did not take the
// URL.
bool ActivateRunningInstance(const std::string& start_url);

// EnumWindows callback: stops at the first window that carries the main-window
// property and stores it at |found| (an HWND*).
BOOL CALLBACK FindMainWindowProc(HWND window, LPARAM found);

#endif  // TAVRIN_STARTUP_ACTIVATE_RUNNING_INSTANCE_H_
