// Acts on a running Tavrin as a user would, for the end-to-end checks: finds
// its main window (the one with the browser's property) and the window that
// a point of its client area shows, and clicks, types, reads a pixel there
// or closes the window. Runs in the browser's Wine prefix.
//
//   live_driver click X Y        a left click
//   live_driver type X Y TEXT    TEXT's characters to the window at X,Y
//   live_driver enter X Y        the Enter key pressed and let go there
//   live_driver pixel X Y        the colour on screen there, as rrggbb
//   live_driver prompt X Y ORIGIN FLAGS
//                                the page there asks for the permissions
//                                FLAGS as ORIGIN: the runtime's test control,
//                                taken when Tavrin runs with
//                                --runtime-test-controls
//   live_driver answer TITLE yes|no
//                                answers the message box titled TITLE
//   live_driver close            asks the main window to close
//   live_driver window           only whether there is a main window
//   live_driver rect             the main window's screen rectangle in
//                                pixels: left top right bottom
//   live_driver focus            the class of the window that has the
//                                keyboard in the main window's thread and
//                                the top of its client area in the main
//                                window's client pixels (0 for the
//                                interface page, which fills the window;
//                                "none" when no window has it)
//   live_driver trust-ca         trusts the run's test authority (the file
//                                TAVRIN_FIXTURE_CA names) in the prefix
//
// X and Y are pixels of the main window's client area. Commands at a point
// may follow one another in one call (click X Y type X Y TEXT enter X Y),
// carried out in order; each prints the class of the window it acts on. Exit code 1 when
// there is no main window, no such message box, the pixel cannot be read,
// the control is not taken or the authority cannot be trusted; 2 for a bad
// command line.

#include <windows.h>

#include <cstdio>
#include <cwchar>
#include <string>

#include "common/string_util.h"
#include "fixtures/test_authority.h"
#include "src/remote_test_controls.h"
#include "startup/instance_names.h"

namespace {

BOOL CALLBACK FindMainWindow(HWND window, LPARAM found) {
  if (!GetPropW(window, kMainWindowProperty)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The innermost visible window at |point| (client pixels of |parent|), and
// the point in that window's client pixels.
HWND WindowAt(HWND parent, POINT& point) {
  for (;;) {
    const HWND child =
        ChildWindowFromPointEx(parent, point, CWP_SKIPINVISIBLE | CWP_SKIPTRANSPARENT);
    if (!child || child == parent) return parent;
    MapWindowPoints(parent, child, &point, 1);
    parent = child;
  }
}

void PrintClass(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, static_cast<int>(std::size(name)));
  std::printf("%s\n", WideToUtf8(name).c_str());
}

// A click as the window gets it from the system: the pointer arrives, then
// the button goes down and up.
void Click(HWND window, POINT point) {
  const LPARAM at = MAKELPARAM(point.x, point.y);
  SendMessageW(window, WM_MOUSEMOVE, 0, at);
  SendMessageW(window, WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageW(window, WM_LBUTTONUP, 0, at);
}

void Type(HWND window, const std::wstring& text) {
  for (wchar_t character : text) SendMessageW(window, WM_CHAR, character, 1);
}

// Enter as the system delivers it: the key goes down, types a carriage
// return and comes up.
void PressEnter(HWND window) {
  const LPARAM down = 1 | (MapVirtualKeyW(VK_RETURN, MAPVK_VK_TO_VSC) << 16);
  SendMessageW(window, WM_KEYDOWN, VK_RETURN, down);
  SendMessageW(window, WM_CHAR, L'\r', down);
  SendMessageW(window, WM_KEYUP, VK_RETURN, down | (1u << 30) | (1u << 31));
}

// The runtime's test control that makes the page in |window| ask for
// permissions.
bool AskPermission(HWND window, const std::wstring& origin, const std::wstring& flags) {
  std::string text = "permission-prompt " + WideToUtf8(origin) + " " + WideToUtf8(flags);
  COPYDATASTRUCT message{kRemoteTestControlTag, static_cast<DWORD>(text.size()), text.data()};
  return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&message)) == TRUE;
}

// Presses Yes or No in the message box titled |title|.
bool AnswerMessageBox(const std::wstring& title, const std::wstring& answer) {
  const HWND box = FindWindowW(L"#32770", title.c_str());
  const int button = answer == L"yes" ? IDYES : IDNO;
  if (!box || !GetDlgItem(box, button)) return false;
  return PostMessageW(box, WM_COMMAND, MAKEWPARAM(button, BN_CLICKED),
                      reinterpret_cast<LPARAM>(GetDlgItem(box, button))) != FALSE;
}

// The colour on screen: another process's window is read from the screen.
// A pixel that cannot be read is told on the error output with what the
// screen's device context had to show at that moment.
bool PrintPixel(HWND window, POINT point) {
  ClientToScreen(window, &point);
  HDC dc = GetDC(nullptr);
  if (!dc) {
    std::fprintf(stderr, "live_driver: no device context of the screen\n");
    return false;
  }
  const COLORREF colour = GetPixel(dc, point.x, point.y);
  RECT shown{};
  const int shown_kind = GetClipBox(dc, &shown);
  ReleaseDC(nullptr, dc);
  if (colour == CLR_INVALID) {
    RECT window_rect{};
    GetWindowRect(window, &window_rect);
    std::fprintf(stderr,
                 "live_driver: the screen's pixel at %ld,%ld cannot be read; the screen's "
                 "device context shows %ld,%ld-%ld,%ld (region kind %d), the window lies at "
                 "%ld,%ld-%ld,%ld, visible %d\n",
                 point.x, point.y, shown.left, shown.top, shown.right, shown.bottom, shown_kind,
                 window_rect.left, window_rect.top, window_rect.right, window_rect.bottom,
                 IsWindowVisible(window) ? 1 : 0);
    return false;
  }
  std::printf("%02x%02x%02x\n", GetRValue(colour), GetGValue(colour), GetBValue(colour));
  return true;
}

// The window that has the keyboard in |main_window|'s thread.
int PrintFocus(HWND main_window) {
  GUITHREADINFO info{sizeof(info)};
  if (!GetGUIThreadInfo(GetWindowThreadProcessId(main_window, nullptr), &info) ||
      !info.hwndFocus) {
    std::printf("none\n");
    return 0;
  }
  POINT origin{0, 0};
  MapWindowPoints(info.hwndFocus, main_window, &origin, 1);
  wchar_t name[256] = {};
  GetClassNameW(info.hwndFocus, name, static_cast<int>(std::size(name)));
  std::printf("%s %ld\n", WideToUtf8(name).c_str(), origin.y);
  return 0;
}

// How many arguments a command at a point takes after X and Y; -1 for a
// command that is not one.
int ArgumentsAfterPoint(const std::wstring& command) {
  if (command == L"click" || command == L"enter" || command == L"pixel") return 0;
  if (command == L"type") return 1;
  if (command == L"prompt") return 2;
  return -1;
}

// Carries out the commands at a point in |args|, one after the other, each
// at the window that its point shows at that moment.
int RunAtPoints(HWND main_window, int count, wchar_t** args) {
  for (int at = 0; at < count;) {
    const std::wstring command = args[at];
    const int more = ArgumentsAfterPoint(command);
    if (more < 0 || at + 3 + more > count) return 2;
    POINT point{_wtoi(args[at + 1]), _wtoi(args[at + 2])};
    const HWND window = WindowAt(main_window, point);
    PrintClass(window);
    const wchar_t* const* rest = args + at + 3;
    if (command == L"click") {
      Click(window, point);
    } else if (command == L"type") {
      Type(window, rest[0]);
    } else if (command == L"enter") {
      PressEnter(window);
    } else if (command == L"prompt") {
      if (!AskPermission(window, rest[0], rest[1])) return 1;
    } else if (!PrintPixel(window, point)) {
      return 1;
    }
    std::fflush(stdout);
    at += 3 + more;
  }
  return 0;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 2) return 2;
  const std::wstring command = argv[1];
  if (command == L"trust-ca") return test_fixtures::TrustTestAuthority() ? 0 : 1;
  if (command == L"answer") {
    if (argc < 4) return 2;
    return AnswerMessageBox(argv[2], argv[3]) ? 0 : 1;
  }
  HWND main_window = nullptr;
  EnumWindows(&FindMainWindow, reinterpret_cast<LPARAM>(&main_window));
  if (!main_window) {
    std::fprintf(stderr, "live_driver: no main window\n");
    return 1;
  }
  if (command == L"window") return 0;
  if (command == L"rect") {
    RECT rect{};
    GetWindowRect(main_window, &rect);
    std::printf("%ld %ld %ld %ld\n", rect.left, rect.top, rect.right, rect.bottom);
    return 0;
  }
  if (command == L"focus") return PrintFocus(main_window);
  if (command == L"close") {
    PostMessageW(main_window, WM_CLOSE, 0, 0);
    return 0;
  }
  return RunAtPoints(main_window, argc - 1, argv + 1);
}
