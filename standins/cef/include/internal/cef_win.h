#ifndef CEF_INCLUDE_INTERNAL_CEF_WIN_H_
#define CEF_INCLUDE_INTERNAL_CEF_WIN_H_

#include <windows.h>

// The arguments a process's entry point received.
struct CefMainArgs {
  CefMainArgs() = default;
  explicit CefMainArgs(HINSTANCE hinstance) : instance(hinstance) {}
  HINSTANCE instance = nullptr;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_WIN_H_
