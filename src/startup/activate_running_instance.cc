#include "startup/activate_running_instance.h"

#include <cstdio>

#include "common/string_util.h"
#include "startup/instance_names.h"

BOOL CALLBACK FindMainWindowProc(HWND window, LPARAM found) {
  if (!GetPropW(window, kMainWindowProperty)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

namespace {

// Says on stderr why a second start ends without its URL taken: it is all a
// user or a test has to go on. The address itself is not written.
void ReportNotTaken(const char* why) {
  std::fprintf(stderr, "Tavrin: another instance runs, but %s; the address was not handed over.\n",
               why);
}

// Whether the window took the URL (it answers 1).
bool HandOverStartUrl(HWND window, const std::string& start_url) {
  std::wstring url = Utf8ToWide(start_url);
  COPYDATASTRUCT data = {};
  data.dwData = kStartUrlHandOverTag;
  data.cbData = static_cast<DWORD>((url.size() + 1) * sizeof(wchar_t));
  data.lpData = url.data();  // the terminating NUL is counted and sent
  DWORD_PTR answer = 0;
  // Not SMTO_ABORTIFHUNG: under Wine a window counts as hung when its thread
  // has asked for no message for five seconds and is not waiting for one at
  // that moment. A well instance that sat idle is such a window right after
  // the raise above has woken it, and so is one still busy starting; the
  // send then failed at once, the URL not taken. The time-out alone bounds
  // the wait for an instance that really hangs.
  const ULONGLONG sent_at = GetTickCount64();
  if (!SendMessageTimeoutW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data), SMTO_BLOCK,
                           kHandOverTimeoutMs, &answer)) {
    const DWORD error = GetLastError();
    char why[160];
    std::snprintf(why, sizeof(why), "its main window did not answer (error %lu after %llu ms)",
                  error, GetTickCount64() - sent_at);
    ReportNotTaken(why);
    return false;
  }
  if (answer != 1) {
    ReportNotTaken("its main window refused the address");
    return false;
  }
  return true;
}

}  // namespace

bool ActivateRunningInstance(const std::string& start_url) {
  HWND window = nullptr;
  EnumWindows(&FindMainWindowProc, reinterpret_cast<LPARAM>(&window));
  if (!window) window = FindWindowW(nullptr, kMainWindowTitle);
  if (!window) {
    if (!start_url.empty()) ReportNotTaken("its main window was not found");
    return false;
  }

  // The window belongs to the first instance: it is raised without waiting
  // for that instance's UI thread, so a hung instance cannot hold this one.
  // Only the hand-over waits, and at most its time-out.
  if (IsIconic(window)) ShowWindowAsync(window, SW_RESTORE);
  ShowWindowAsync(window, SW_SHOW);
  SetWindowPos(window, HWND_TOP, 0, 0, 0, 0,
               SWP_SHOWWINDOW | SWP_NOMOVE | SWP_NOSIZE | SWP_ASYNCWINDOWPOS);
  SetForegroundWindow(window);

  return start_url.empty() || HandOverStartUrl(window, start_url);
}
