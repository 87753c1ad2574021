#ifndef CEF_SRC_DPI_H_
#define CEF_SRC_DPI_H_

#include <windows.h>

#include "include/internal/cef_types_geometry.h"

// Views work in DIP; the windows under them in pixels. 96 DPI is 1:1.
constexpr int kDefaultDpi = 96;

// Makes the process per-monitor DPI aware where the system allows it.
void EnsureDpiAwareness();
int DpiForWindow(HWND window);
int DpiForMonitor(HMONITOR monitor);

inline int DipToPixels(int dip, int dpi) { return MulDiv(dip, dpi, kDefaultDpi); }
inline int PixelsToDip(int pixels, int dpi) { return MulDiv(pixels, kDefaultDpi, dpi); }
CefRect RectToDip(const RECT& pixels, int dpi);
RECT RectToPixels(const CefRect& dip, int dpi);

#endif  // CEF_SRC_DPI_H_
