#ifndef CEF_SRC_ENGINE_WINHTTP_HANDLE_H_
#define CEF_SRC_ENGINE_WINHTTP_HANDLE_H_

#include <windows.h>

#include <winhttp.h>

#include "src/win_handles.h"

// A WinHTTP session, connection, request or WebSocket handle.
using UniqueInternet = UniqueHandle<HINTERNET, WinHttpCloseHandle>;

#endif  // CEF_SRC_ENGINE_WINHTTP_HANDLE_H_
