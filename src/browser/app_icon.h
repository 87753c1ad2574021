#ifndef TAVRIN_BROWSER_APP_ICON_H_
#define TAVRIN_BROWSER_APP_ICON_H_

#include "include/cef_image.h"

// The logo app\src\assets\tavrin-logo.png beside the executable (1 byte to
// 2 MiB of PNG) as an image, or null.
CefRefPtr<CefImage> LoadAppIcon();

#endif  // TAVRIN_BROWSER_APP_ICON_H_
