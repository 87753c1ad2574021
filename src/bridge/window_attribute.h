#ifndef TAVRIN_BRIDGE_WINDOW_ATTRIBUTE_H_
#define TAVRIN_BRIDGE_WINDOW_ATTRIBUTE_H_

#include <windows.h>

#include <functional>

// Sets an attribute of a window's frame as DwmSetWindowAttribute does, and
// answers its result.
using WindowAttributeSetter =
    std::function<HRESULT(HWND window, DWORD attribute, const void* value, DWORD size)>;

// The real one: DwmSetWindowAttribute.
HRESULT SetDwmWindowAttribute(HWND window, DWORD attribute, const void* value, DWORD size);

#endif  // TAVRIN_BRIDGE_WINDOW_ATTRIBUTE_H_
