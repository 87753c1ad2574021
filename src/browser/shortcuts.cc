/*
 * Turns raw key-down events from a tab's page into a TabShortcutMatch and steps zoom levels.
 * MatchTabShortcut reads the Ctrl, Shift and Alt flags once and tries the Ctrl table only while
 * Alt is up. When that table has no match it falls back to F5, the Alt navigation keys, F11 and
 * Escape. The Command, Action and Reload helpers build the results. IsInterfaceZoomKey accepts the
 * Ctrl table's zoom keys under the same modifier rule, and the zoom helpers add or subtract 0.5,
 * clamped to ±5.
 */
#include "browser/shortcuts.h"

#include <algorithm>

namespace {

constexpr int kKeyTab = 9;
constexpr int kKeyEscape = 27;
constexpr int kKeyHome = 36;
constexpr int kKeyLeft = 37;
constexpr int kKeyRight = 39;
constexpr int kKey0 = '0';
constexpr int kKey1 = '1';
constexpr int kKey9 = '9';
constexpr int kKeyL = 'L';
constexpr int kKeyP = 'P';
constexpr int kKeyR = 'R';
constexpr int kKeyT = 'T';
constexpr int kKeyW = 'W';
// The keypad keys; the row keys 187 and 189 below give the same zoom steps.
constexpr int kKeyAdd = 107;       // VK_ADD
constexpr int kKeySubtract = 109;  // VK_SUBTRACT
constexpr int kKeyF5 = 116;
constexpr int kKeyF11 = 122;
constexpr int kKeyOemPlus = 187;
constexpr int kKeyOemMinus = 189;

constexpr double kZoomStep = 0.5;
constexpr double kMaxZoomLevel = 5.0;
constexpr double kMinZoomLevel = -5.0;

struct Modifiers {
  bool ctrl;
  bool shift;
  bool alt;
};

Modifiers ReadModifiers(const CefKeyEvent& event) {
  return {(event.modifiers & EVENTFLAG_CONTROL_DOWN) != 0,
          (event.modifiers & EVENTFLAG_SHIFT_DOWN) != 0,
          (event.modifiers & EVENTFLAG_ALT_DOWN) != 0};
}

// Every command string becomes a kNavigationCommand match; other actions carry an empty command.
TabShortcutMatch Command(std::string command) {
  return {TabShortcut::kNavigationCommand, std::move(command)};
}

TabShortcutMatch Action(TabShortcut action) { return {action, {}}; }

TabShortcutMatch Reload(bool ignore_cache) {
  return Action(ignore_cache ? TabShortcut::kReloadIgnoreCache : TabShortcut::kReload);
}

// The Ctrl rows, in the order they are tested.
TabShortcutMatch MatchCtrlShortcut(int key, bool shift) {
  switch (key) {
    case kKeyL:
      return Command("focus-address");
    case kKeyT:
      return Command(shift ? "reopen-tab" : "new-tab");
    case kKeyW:
      return Command("close-tab");
    case kKeyR:
    case kKeyF5:
      return Reload(shift);
    case kKeyTab:
      return Command(shift ? "previous-tab" : "next-tab");
    case kKeyP:
      return Action(TabShortcut::kPrint);
    case kKeyOemPlus:
    case kKeyAdd:
      return Action(TabShortcut::kZoomIn);
    case kKeyOemMinus:
    case kKeySubtract:
      return Action(TabShortcut::kZoomOut);
    case kKey0:
      return Action(TabShortcut::kZoomReset);
    default:
      break;
  }
  // Only the top row's digit keys '1' to '9' match; keypad digits such as 97 fall through to no
  // match. The top row's '0' is zoom reset, handled above.
  if (key >= kKey1 && key <= kKey9) {
    // The key code is the digit's character, so '3' gives "activate-tab-3".
    return Command("activate-tab-" + std::string(1, static_cast<char>(key)));
  }
  return {};
}

}  // namespace

TabShortcutMatch MatchTabShortcut(const CefKeyEvent& event) {
  if (event.type != KEYEVENT_RAWKEYDOWN) return {};
  const Modifiers mods = ReadModifiers(event);
  const int key = event.windows_key_code;

  // When the Ctrl table has no match the checks below still run, so Ctrl+F11 toggles fullscreen.
  if (mods.ctrl && !mods.alt) {
    TabShortcutMatch match = MatchCtrlShortcut(key, mods.shift);
    if (match.action != TabShortcut::kNone) return match;
  }
  // F5 reloads with or without Shift; Ctrl+F5 is handled in the Ctrl table. Ctrl+Alt+F5 matches
  // neither and gives no shortcut.
  if (key == kKeyF5 && !mods.ctrl) return Reload(false);
  // The Alt rows ignore Ctrl, so Ctrl+Alt+Left still goes back.
  if (mods.alt && key == kKeyLeft) return Action(TabShortcut::kBack);
  if (mods.alt && key == kKeyRight) return Action(TabShortcut::kForward);
  if (mods.alt && key == kKeyHome) return Command("home");
  if (key == kKeyF11) return Action(TabShortcut::kToggleFullscreen);
  if (key == kKeyEscape) return Action(TabShortcut::kExitFullscreen);
  return {};
}

bool IsInterfaceZoomKey(const CefKeyEvent& event) {
  if (event.type != KEYEVENT_RAWKEYDOWN) return false;
  const Modifiers mods = ReadModifiers(event);
  if (!mods.ctrl || mods.alt) return false;
  switch (event.windows_key_code) {
    case kKey0:
    case kKeyAdd:
    case kKeySubtract:
    case kKeyOemPlus:
    case kKeyOemMinus:
      return true;
    default:
      return false;
  }
}

// 4.75 steps to 5.25, which is clamped to 5.0.
double ZoomLevelIn(double level) { return std::min(level + kZoomStep, kMaxZoomLevel); }

double ZoomLevelOut(double level) { return std::max(level - kZoomStep, kMinZoomLevel); }
