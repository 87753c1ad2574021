#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_INPUT_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_INPUT_H_

#include <windows.h>

#include <cstddef>
#include <cstdint>

// Modifier keys and mouse buttons held during an input event.
typedef enum {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
  EVENTFLAG_LEFT_MOUSE_BUTTON = 1 << 4,
  EVENTFLAG_MIDDLE_MOUSE_BUTTON = 1 << 5,
  EVENTFLAG_RIGHT_MOUSE_BUTTON = 1 << 6,
  EVENTFLAG_COMMAND_DOWN = 1 << 7,
  EVENTFLAG_NUM_LOCK_ON = 1 << 8,
  EVENTFLAG_IS_KEY_PAD = 1 << 9,
  EVENTFLAG_IS_LEFT = 1 << 10,
  EVENTFLAG_IS_RIGHT = 1 << 11,
  EVENTFLAG_ALTGR_DOWN = 1 << 12,
  EVENTFLAG_IS_REPEAT = 1 << 13,
} cef_event_flags_t;

typedef enum {
  // A key went down, before translation into characters (WM_KEYDOWN).
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN,
  KEYEVENT_KEYUP,
  // A character (WM_CHAR).
  KEYEVENT_CHAR,
} cef_key_event_type_t;

typedef struct _cef_key_event_t {
  size_t size;
  cef_key_event_type_t type;
  // cef_event_flags_t bits.
  uint32_t modifiers;
  // The Windows virtual-key code.
  int windows_key_code;
  // The lParam of the key message.
  int native_key_code;
  int is_system_key;
  char16_t character;
  char16_t unmodified_character;
  int focus_on_editable_field;
} cef_key_event_t;

class CefKeyEvent : public cef_key_event_t {
 public:
  CefKeyEvent() : cef_key_event_t{} { size = sizeof(cef_key_event_t); }
};

// The operating system's message behind an input event.
typedef MSG* cef_event_handle_t;
typedef cef_event_handle_t CefEventHandle;

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_INPUT_H_
