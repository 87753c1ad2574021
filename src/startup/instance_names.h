#ifndef TAVRIN_STARTUP_INSTANCE_NAMES_H_
#define TAVRIN_STARTUP_INSTANCE_NAMES_H_

#include <windows.h>

// The names through which two instances of the browser find each other.
inline constexpr wchar_t kSingleInstanceMutexName[] = L"Local\\Halvo.Tavrin.Browser.SingleInstance";
inline constexpr wchar_t kTestInstanceMutexPrefix[] = L"Local\\Halvo.Tavrin.Browser.Test.";
inline constexpr wchar_t kWindowReadyEventName[] = L"Local\\Halvo.Tavrin.Browser.WindowReady";
inline constexpr wchar_t kMainWindowProperty[] = L"Halvo.Tavrin.MainWindow";
inline constexpr wchar_t kMainWindowTitle[] = L"Tavrin";

// Tags the start-URL hand-over message ("TAVR"); also the main window's
// subclass id.
inline constexpr ULONG_PTR kStartUrlHandOverTag = 0x54415652;
inline constexpr DWORD kMaxHandOverBytes = 65536;
// How long a second instance waits for the running one to take its URL; its
// exit code says whether it was taken. A running instance answers within a
// fraction of a second also on a heavily loaded machine.
inline constexpr UINT kHandOverTimeoutMs = 3000;

#endif  // TAVRIN_STARTUP_INSTANCE_NAMES_H_
