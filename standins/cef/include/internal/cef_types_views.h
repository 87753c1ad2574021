#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_

#include <cstdint>

#include "include/internal/cef_types_geometry.h"

// Where an overlay sits on its window. Only CEF_DOCKING_MODE_CUSTOM is
// placed by hand through the overlay controller.
typedef enum {
  CEF_DOCKING_MODE_TOP_LEFT = 1,
  CEF_DOCKING_MODE_TOP_RIGHT,
  CEF_DOCKING_MODE_BOTTOM_LEFT,
  CEF_DOCKING_MODE_BOTTOM_RIGHT,
  CEF_DOCKING_MODE_CUSTOM,
} cef_docking_mode_t;

typedef enum {
  CEF_SHOW_STATE_NORMAL = 1,
  CEF_SHOW_STATE_MINIMIZED,
  CEF_SHOW_STATE_MAXIMIZED,
  CEF_SHOW_STATE_FULLSCREEN,
  CEF_SHOW_STATE_HIDDEN,
} cef_show_state_t;

// A rectangle of a page, in DIP relative to the window's client area, that
// drags the window (or, when not draggable, cuts a hole into one that does).
class CefDraggableRegion {
 public:
  CefDraggableRegion() = default;
  CefDraggableRegion(const CefRect& region_bounds, bool is_draggable)
      : bounds(region_bounds), draggable(is_draggable) {}
  CefRect bounds;
  int draggable = 0;
};

typedef enum {
  KEYEVENT_RAWKEYDOWN = 0,
  KEYEVENT_KEYDOWN,
  KEYEVENT_KEYUP,
  KEYEVENT_CHAR,
} cef_key_event_type_t;

typedef enum {
  EVENTFLAG_NONE = 0,
  EVENTFLAG_CAPS_LOCK_ON = 1 << 0,
  EVENTFLAG_SHIFT_DOWN = 1 << 1,
  EVENTFLAG_CONTROL_DOWN = 1 << 2,
  EVENTFLAG_ALT_DOWN = 1 << 3,
} cef_event_flags_t;

typedef struct _cef_key_event_t {
  size_t size;
  cef_key_event_type_t type;
  uint32_t modifiers;
  int windows_key_code;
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

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_
