#ifndef TAVRIN_BROWSER_INITIAL_WINDOW_SIZE_H_
#define TAVRIN_BROWSER_INITIAL_WINDOW_SIZE_H_

#include <optional>
#include <string>

#include "include/internal/cef_types_geometry.h"

inline const CefSize kMinimumWindowSize(920, 560);
inline const CefSize kPopupWindowSize(1200, 760);

// The size a window opens at, in DIP: popups 1200 x 760; the main window
// fits the primary display's work area, or takes the test window size switch
// of a test instance.
CefSize ComputeInitialWindowSize(bool is_main);

// "WxH" with W from 920 to 3840 and H from 560 to 2160; nothing otherwise.
std::optional<CefSize> ParseTestWindowSize(const std::string& text);

// The main window's size on a work area: 1440 x 900 on a large one, else
// 1200 x 760, shrunk to the work area less 48 but never below the minimum.
CefSize FitMainWindowToWorkArea(const CefRect& work_area);

#endif  // TAVRIN_BROWSER_INITIAL_WINDOW_SIZE_H_
