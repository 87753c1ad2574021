/*
 * Checks the shortcut mapping and zoom helpers against fixed expectations. A parameterised table
 * feeds key codes and modifier masks through Key() into MatchTabShortcut and compares both the
 * action and the command text. Separate tests cover event types other than raw key down, the
 * modifier rules of IsInterfaceZoomKey and the clamping of zoom steps.
 */
#include "browser/shortcuts.h"

#include <string>

#include <gtest/gtest.h>

namespace {

// Bit masks combined with | to build each case's modifiers.
constexpr uint32_t kCtrl = EVENTFLAG_CONTROL_DOWN;
constexpr uint32_t kShift = EVENTFLAG_SHIFT_DOWN;
constexpr uint32_t kAlt = EVENTFLAG_ALT_DOWN;

// The type defaults to raw key down, the only type that matches; passing another type shows that
// it is rejected.
CefKeyEvent Key(int key_code, uint32_t modifiers, cef_key_event_type_t type = KEYEVENT_RAWKEYDOWN) {
  CefKeyEvent event;
  event.type = type;
  event.windows_key_code = key_code;
  event.modifiers = modifiers;
  return event;
}

// command is "" for every action that carries no navigation command, matching the empty string the
// code returns.
struct ShortcutCase {
  const char* name;
  int key;
  uint32_t modifiers;
  TabShortcut action;
  const char* command;
};

class TabShortcutTableTest : public testing::TestWithParam<ShortcutCase> {};

// Both fields are compared, so a right action with stray command text still fails.
TEST_P(TabShortcutTableTest, MatchesTheTable) {
  const ShortcutCase& c = GetParam();
  const TabShortcutMatch match = MatchTabShortcut(Key(c.key, c.modifiers));
  EXPECT_EQ(match.action, c.action);
  EXPECT_EQ(match.command, c.command);
}

// The cases span every Ctrl row, the fallbacks without Ctrl, keypad digits that must not switch
// tabs, and Ctrl+Alt combinations that must stay with the page.
INSTANTIATE_TEST_SUITE_P(
    Keys, TabShortcutTableTest,
    testing::Values(
        ShortcutCase{"CtrlL", 'L', kCtrl, TabShortcut::kNavigationCommand, "focus-address"},
        ShortcutCase{"CtrlT", 'T', kCtrl, TabShortcut::kNavigationCommand, "new-tab"},
        ShortcutCase{"CtrlShiftT", 'T', kCtrl | kShift, TabShortcut::kNavigationCommand,
                     "reopen-tab"},
        ShortcutCase{"CtrlW", 'W', kCtrl, TabShortcut::kNavigationCommand, "close-tab"},
        ShortcutCase{"CtrlR", 'R', kCtrl, TabShortcut::kReload, ""},
        ShortcutCase{"CtrlShiftR", 'R', kCtrl | kShift, TabShortcut::kReloadIgnoreCache, ""},
        ShortcutCase{"F5", 116, 0, TabShortcut::kReload, ""},
        ShortcutCase{"ShiftF5", 116, kShift, TabShortcut::kReload, ""},
        ShortcutCase{"CtrlF5", 116, kCtrl, TabShortcut::kReload, ""},
        ShortcutCase{"CtrlShiftF5", 116, kCtrl | kShift, TabShortcut::kReloadIgnoreCache, ""},
        ShortcutCase{"CtrlTab", 9, kCtrl, TabShortcut::kNavigationCommand, "next-tab"},
        ShortcutCase{"CtrlShiftTab", 9, kCtrl | kShift, TabShortcut::kNavigationCommand,
                     "previous-tab"},
        ShortcutCase{"Ctrl1", '1', kCtrl, TabShortcut::kNavigationCommand, "activate-tab-1"},
        ShortcutCase{"Ctrl9", '9', kCtrl, TabShortcut::kNavigationCommand, "activate-tab-9"},
        ShortcutCase{"CtrlNumpad1", 97, kCtrl, TabShortcut::kNone, ""},
        ShortcutCase{"CtrlNumpad0", 96, kCtrl, TabShortcut::kNone, ""},
        ShortcutCase{"CtrlP", 'P', kCtrl, TabShortcut::kPrint, ""},
        ShortcutCase{"CtrlOemPlus", 187, kCtrl, TabShortcut::kZoomIn, ""},
        ShortcutCase{"CtrlAdd", 107, kCtrl, TabShortcut::kZoomIn, ""},
        ShortcutCase{"CtrlOemMinus", 189, kCtrl, TabShortcut::kZoomOut, ""},
        ShortcutCase{"CtrlSubtract", 109, kCtrl, TabShortcut::kZoomOut, ""},
        ShortcutCase{"Ctrl0", '0', kCtrl, TabShortcut::kZoomReset, ""},
        ShortcutCase{"AltLeft", 37, kAlt, TabShortcut::kBack, ""},
        ShortcutCase{"AltRight", 39, kAlt, TabShortcut::kForward, ""},
        ShortcutCase{"CtrlAltLeft", 37, kCtrl | kAlt, TabShortcut::kBack, ""},
        ShortcutCase{"LeftAlone", 37, 0, TabShortcut::kNone, ""},
        ShortcutCase{"AltHome", 36, kAlt, TabShortcut::kNavigationCommand, "home"},
        ShortcutCase{"F11", 122, 0, TabShortcut::kToggleFullscreen, ""},
        ShortcutCase{"CtrlF11", 122, kCtrl, TabShortcut::kToggleFullscreen, ""},
        ShortcutCase{"Escape", 27, 0, TabShortcut::kExitFullscreen, ""},
        ShortcutCase{"PlainLetter", 'A', 0, TabShortcut::kNone, ""},
        ShortcutCase{"LetterWithoutCtrl", 'T', kShift, TabShortcut::kNone, ""},
        // AltGr arrives as Ctrl+Alt: the characters of the Turkish Q layout
        // ({ [ ] } # $ and the lira sign) go to the page.
        ShortcutCase{"AltGr7", '7', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGr8", '8', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGr9", '9', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGr0", '0', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGr3", '3', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGr4", '4', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"AltGrT", 'T', kCtrl | kAlt, TabShortcut::kNone, ""},
        ShortcutCase{"CtrlAltShiftT", 'T', kCtrl | kAlt | kShift, TabShortcut::kNone, ""},
        ShortcutCase{"CtrlAltF5", 116, kCtrl | kAlt, TabShortcut::kNone, ""}),
    [](const testing::TestParamInfo<ShortcutCase>& param_info) { return param_info.param.name; });

// Key down, key up and character events are rejected by both functions, even with Ctrl and a key
// that would otherwise match.
TEST(TabShortcutTest, OnlyRawKeyDownEventsMatch) {
  for (cef_key_event_type_t type : {KEYEVENT_KEYDOWN, KEYEVENT_KEYUP, KEYEVENT_CHAR}) {
    EXPECT_EQ(MatchTabShortcut(Key('T', kCtrl, type)).action, TabShortcut::kNone) << type;
    EXPECT_FALSE(IsInterfaceZoomKey(Key('0', kCtrl, type))) << type;
  }
}

// Shift does not stop a zoom key; Alt or a missing Ctrl does.
TEST(InterfaceZoomKeyTest, CtrlZoomKeysWithShiftButNotWithAlt) {
  for (int key : {int{'0'}, 107, 109, 187, 189}) {
    EXPECT_TRUE(IsInterfaceZoomKey(Key(key, kCtrl))) << key;
    EXPECT_TRUE(IsInterfaceZoomKey(Key(key, kCtrl | kShift))) << key;
    EXPECT_FALSE(IsInterfaceZoomKey(Key(key, kCtrl | kAlt))) << key;
    EXPECT_FALSE(IsInterfaceZoomKey(Key(key, 0))) << key;
  }
  EXPECT_FALSE(IsInterfaceZoomKey(Key('T', kCtrl)));
  // The keypad's 0 is code 96, not '0' (48), so it is not a zoom key.
  EXPECT_FALSE(IsInterfaceZoomKey(Key(96, kCtrl)));  // the keypad's 0
}

// Each step is 0.5 and the limits hold exactly: 4.75 goes to 5.0, not 5.25, and a level already at
// a limit stays there.
TEST(ZoomLevelTest, StepsByHalfWithinFiveEachWay) {
  EXPECT_DOUBLE_EQ(ZoomLevelIn(0.0), 0.5);
  EXPECT_DOUBLE_EQ(ZoomLevelIn(4.75), 5.0);
  EXPECT_DOUBLE_EQ(ZoomLevelIn(5.0), 5.0);
  EXPECT_DOUBLE_EQ(ZoomLevelOut(0.0), -0.5);
  EXPECT_DOUBLE_EQ(ZoomLevelOut(-4.75), -5.0);
  EXPECT_DOUBLE_EQ(ZoomLevelOut(-5.0), -5.0);
}

}  // namespace
