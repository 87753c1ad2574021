#ifndef CEF_SRC_DISPLAY_IMPL_H_
#define CEF_SRC_DISPLAY_IMPL_H_

#include <windows.h>

#include "include/views/cef_display.h"

// The display of |monitor|, or none for a null monitor.
CefRefPtr<CefDisplay> DisplayFor(HMONITOR monitor);

#endif  // CEF_SRC_DISPLAY_IMPL_H_
