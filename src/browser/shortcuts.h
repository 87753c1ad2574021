#ifndef TAVRIN_BROWSER_SHORTCUTS_H_
#define TAVRIN_BROWSER_SHORTCUTS_H_

#include <string>

#include "include/internal/cef_types_input.h"

// What a key pressed in a tab's page asks for. The interface's own shortcuts
// become a navigation command for the interface page; the page's are carried
// out on the tab's browser.
enum class TabShortcut {
  kNone,
  kNavigationCommand,  // with the command text
  kReload,
  kReloadIgnoreCache,
  kPrint,
  kZoomIn,
  kZoomOut,
  kZoomReset,
  kBack,
  kForward,
  kToggleFullscreen,
  kExitFullscreen,
};

struct TabShortcutMatch {
  TabShortcut action = TabShortcut::kNone;
  std::string command;  // for kNavigationCommand
};

// The shortcut of a key event in a tab. Only raw key-down events match.
// Windows reports AltGr as Ctrl+Alt, so the Ctrl shortcuts apply only while
// Alt is up: AltGr characters (such as { [ ] } # $ on the Turkish layout)
// reach the page.
TabShortcutMatch MatchTabShortcut(const CefKeyEvent& event);

// A key that resets the interface page's zoom: Ctrl with 0, plus or minus,
// Alt up for the same reason.
bool IsInterfaceZoomKey(const CefKeyEvent& event);

// The zoom level one step in or out, kept within -5.0 to 5.0.
double ZoomLevelIn(double level);
double ZoomLevelOut(double level);

#endif  // TAVRIN_BROWSER_SHORTCUTS_H_
