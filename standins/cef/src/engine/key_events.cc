#include "src/engine/key_events.h"

#include <cwctype>
#include <utility>

#include "include/internal/cef_string.h"

namespace engine {

namespace {

bool Held(int key) { return (GetKeyState(key) & 0x8000) != 0; }
bool Toggled(int key) { return (GetKeyState(key) & 1) != 0; }

struct NamedKey {
  int windows_key_code;
  const char* key;
  const char* code;
};

// Keys that name themselves rather than type a character.
constexpr NamedKey kNamedKeys[] = {
    {VK_BACK, "Backspace", "Backspace"},
    {VK_TAB, "Tab", "Tab"},
    {VK_RETURN, "Enter", "Enter"},
    {VK_SHIFT, "Shift", "ShiftLeft"},
    {VK_CONTROL, "Control", "ControlLeft"},
    {VK_MENU, "Alt", "AltLeft"},
    {VK_PAUSE, "Pause", "Pause"},
    {VK_CAPITAL, "CapsLock", "CapsLock"},
    {VK_ESCAPE, "Escape", "Escape"},
    {VK_PRIOR, "PageUp", "PageUp"},
    {VK_NEXT, "PageDown", "PageDown"},
    {VK_END, "End", "End"},
    {VK_HOME, "Home", "Home"},
    {VK_LEFT, "ArrowLeft", "ArrowLeft"},
    {VK_UP, "ArrowUp", "ArrowUp"},
    {VK_RIGHT, "ArrowRight", "ArrowRight"},
    {VK_DOWN, "ArrowDown", "ArrowDown"},
    {VK_SNAPSHOT, "PrintScreen", "PrintScreen"},
    {VK_INSERT, "Insert", "Insert"},
    {VK_DELETE, "Delete", "Delete"},
    {VK_LWIN, "Meta", "MetaLeft"},
    {VK_RWIN, "Meta", "MetaRight"},
    {VK_APPS, "ContextMenu", "ContextMenu"},
    {VK_NUMLOCK, "NumLock", "NumLock"},
    {VK_SCROLL, "ScrollLock", "ScrollLock"},
};

std::string CodeOfCharacterKey(int windows_key_code) {
  std::string code;
  if (windows_key_code >= 'A' && windows_key_code <= 'Z') {
    code = "Key";
    code.push_back(static_cast<char>(windows_key_code));
    return code;
  }
  if (windows_key_code >= '0' && windows_key_code <= '9') {
    code = "Digit";
    code.push_back(static_cast<char>(windows_key_code));
    return code;
  }
  if (windows_key_code >= VK_NUMPAD0 && windows_key_code <= VK_NUMPAD9) {
    code = "Numpad";
    code.push_back(static_cast<char>('0' + windows_key_code - VK_NUMPAD0));
    return code;
  }
  switch (windows_key_code) {
    case VK_SPACE:
      return "Space";
    case VK_OEM_1:
      return "Semicolon";
    case VK_OEM_PLUS:
      return "Equal";
    case VK_OEM_COMMA:
      return "Comma";
    case VK_OEM_MINUS:
      return "Minus";
    case VK_OEM_PERIOD:
      return "Period";
    case VK_OEM_2:
      return "Slash";
    case VK_OEM_3:
      return "Backquote";
    case VK_OEM_4:
      return "BracketLeft";
    case VK_OEM_5:
      return "Backslash";
    case VK_OEM_6:
      return "BracketRight";
    case VK_OEM_7:
      return "Quote";
    default:
      return std::string();
  }
}

// Whether a key press can type, so that a character of the page's follows
// it: Enter, Tab, Backspace or a key that gives a character, without Ctrl,
// Alt or the Windows key held alone (Ctrl and Alt together are AltGr, which
// types).
bool PressCanType(const CefKeyEvent& event, const DomKey& dom) {
  const bool ctrl = event.modifiers & EVENTFLAG_CONTROL_DOWN;
  const bool alt = event.modifiers & EVENTFLAG_ALT_DOWN;
  if ((ctrl != alt) || (event.modifiers & EVENTFLAG_COMMAND_DOWN)) return false;
  switch (event.windows_key_code) {
    case VK_RETURN:
    case VK_TAB:
    case VK_BACK:
      return true;
    default:
      // A named key's name is a word; a character key's is its character.
      return CefString(dom.key).length() == 1;
  }
}

}  // namespace

uint32_t CurrentModifiers() {
  uint32_t modifiers = 0;
  if (Held(VK_SHIFT)) modifiers |= EVENTFLAG_SHIFT_DOWN;
  if (Held(VK_CONTROL)) modifiers |= EVENTFLAG_CONTROL_DOWN;
  if (Held(VK_MENU)) modifiers |= EVENTFLAG_ALT_DOWN;
  if (Held(VK_LWIN) || Held(VK_RWIN)) modifiers |= EVENTFLAG_COMMAND_DOWN;
  if (Toggled(VK_CAPITAL)) modifiers |= EVENTFLAG_CAPS_LOCK_ON;
  if (Toggled(VK_NUMLOCK)) modifiers |= EVENTFLAG_NUM_LOCK_ON;
  if (Held(VK_LBUTTON)) modifiers |= EVENTFLAG_LEFT_MOUSE_BUTTON;
  if (Held(VK_MBUTTON)) modifiers |= EVENTFLAG_MIDDLE_MOUSE_BUTTON;
  if (Held(VK_RBUTTON)) modifiers |= EVENTFLAG_RIGHT_MOUSE_BUTTON;
  return modifiers;
}

std::optional<CefKeyEvent> KeyEventOf(UINT message, WPARAM wparam, LPARAM lparam,
                                      uint32_t modifiers) {
  CefKeyEvent event;
  switch (message) {
    case WM_KEYDOWN:
    case WM_SYSKEYDOWN:
      event.type = KEYEVENT_RAWKEYDOWN;
      break;
    case WM_KEYUP:
    case WM_SYSKEYUP:
      event.type = KEYEVENT_KEYUP;
      break;
    case WM_CHAR:
    case WM_SYSCHAR:
      event.type = KEYEVENT_CHAR;
      break;
    default:
      return std::nullopt;
  }
  event.is_system_key = message == WM_SYSKEYDOWN || message == WM_SYSKEYUP || message == WM_SYSCHAR;
  event.native_key_code = static_cast<int>(lparam);
  event.modifiers = modifiers;
  // Bit 30 of a key-down message: the key was down before (auto-repeat).
  if (event.type == KEYEVENT_RAWKEYDOWN && (lparam & (1 << 30))) {
    event.modifiers |= EVENTFLAG_IS_REPEAT;
  }
  // Bit 24: an extended key (the right-hand Ctrl and Alt, the arrows' block).
  if (lparam & (1 << 24)) event.modifiers |= EVENTFLAG_IS_RIGHT;
  if (event.type == KEYEVENT_CHAR) {
    event.character = static_cast<char16_t>(wparam);
    event.unmodified_character = event.character;
    event.windows_key_code = static_cast<int>(wparam);
  } else {
    event.windows_key_code = static_cast<int>(wparam);
  }
  return event;
}

DomKey DomKeyOf(int windows_key_code, uint32_t modifiers, bool extended) {
  for (const NamedKey& named : kNamedKeys) {
    if (named.windows_key_code == windows_key_code) {
      DomKey key{named.key, named.code};
      if (extended && windows_key_code == VK_CONTROL) key.code = "ControlRight";
      if (extended && windows_key_code == VK_MENU) key.code = "AltRight";
      if (extended && windows_key_code == VK_RETURN) key.code = "NumpadEnter";
      return key;
    }
  }
  if (windows_key_code >= VK_F1 && windows_key_code <= VK_F24) {
    std::string name = "F";
    name.append(std::to_string(windows_key_code - VK_F1 + 1));
    return {name, name};
  }
  DomKey key{std::string(), CodeOfCharacterKey(windows_key_code)};
  if (windows_key_code >= VK_NUMPAD0 && windows_key_code <= VK_NUMPAD9) {
    key.key.push_back(static_cast<char>('0' + windows_key_code - VK_NUMPAD0));
    return key;
  }
  // The character the key types without dead keys; letters by the shift and
  // caps lock states.
  const UINT character = MapVirtualKeyW(static_cast<UINT>(windows_key_code), MAPVK_VK_TO_CHAR);
  if (character != 0 && !(character & 0x80000000u)) {
    wchar_t typed = static_cast<wchar_t>(character);
    const bool shift = modifiers & EVENTFLAG_SHIFT_DOWN;
    const bool caps = modifiers & EVENTFLAG_CAPS_LOCK_ON;
    if (std::iswalpha(typed)) typed = (shift != caps) ? std::towupper(typed) : std::towlower(typed);
    key.key = CefString(std::wstring(1, typed)).ToString();
  } else {
    key.key = "Unidentified";
  }
  return key;
}

int EngineModifiers(uint32_t modifiers) {
  int engine = 0;
  if (modifiers & EVENTFLAG_ALT_DOWN) engine |= 1;
  if (modifiers & EVENTFLAG_CONTROL_DOWN) engine |= 2;
  if (modifiers & EVENTFLAG_COMMAND_DOWN) engine |= 4;
  if (modifiers & EVENTFLAG_SHIFT_DOWN) engine |= 8;
  return engine;
}

CefRefPtr<CefDictionaryValue> EngineKeyEvent(const CefKeyEvent& event) {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetInt("modifiers", EngineModifiers(event.modifiers));
  params->SetBool("isSystemKey", event.is_system_key != 0);
  if (event.type == KEYEVENT_CHAR) {
    const std::string text = CefString(std::u16string(1, event.character)).ToString();
    params->SetString("type", "char");
    params->SetString("text", text);
    params->SetString("unmodifiedText", text);
    params->SetString("key", text);
    params->SetInt("windowsVirtualKeyCode", event.windows_key_code);
    return params;
  }
  const bool extended = event.modifiers & EVENTFLAG_IS_RIGHT;
  const DomKey dom = DomKeyOf(event.windows_key_code, event.modifiers, extended);
  // The engine's browser window takes some presses sent as "rawKeyDown" as
  // its own shortcuts (a new tab of its own, closing its window, its find
  // bar), before the page sees them or after the page left them; CEF has no
  // such window, and every key is the page's. A press sent as "keyDown"
  // without text never is, and reaches the page just the same, except that
  // a page that refuses it (preventDefault) no longer refuses the character
  // that follows it too. So only a press that can type stays "rawKeyDown":
  // none of those is a shortcut of the engine's.
  const char* type = "keyUp";
  if (event.type != KEYEVENT_KEYUP) type = PressCanType(event, dom) ? "rawKeyDown" : "keyDown";
  params->SetString("type", type);
  params->SetInt("windowsVirtualKeyCode", event.windows_key_code);
  params->SetInt("nativeVirtualKeyCode", event.windows_key_code);
  params->SetString("key", dom.key);
  params->SetString("code", dom.code);
  params->SetBool("autoRepeat", (event.modifiers & EVENTFLAG_IS_REPEAT) != 0);
  params->SetBool("isKeypad", dom.code.rfind("Numpad", 0) == 0);
  return params;
}

}  // namespace engine
