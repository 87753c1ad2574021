/*
 * Passes the attribute request to DwmSetWindowAttribute unchanged and returns its HRESULT.
 */
#include "bridge/window_attribute.h"

#include <dwmapi.h>

HRESULT SetDwmWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size) {
  return DwmSetWindowAttribute(window, attribute, value, size);
}
