/*
 * Windows-specific browser types: HWND serves as the window handle, alongside enums for runtime
 * style, process, file dialog mode and tri-state settings. It also defines the per-browser
 * settings record and CefWindowInfo, which describes how a browser's own window is made.
 * CefBrowserSettings declares its own copy operations and destructor, and its record holds a
 * cef_string_t font family.
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_BROWSER_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_BROWSER_H_

#include <windows.h>

#include "include/internal/cef_string.h"
#include "include/internal/cef_types_geometry.h"

typedef HWND cef_window_handle_t;

typedef enum {
  CEF_RUNTIME_STYLE_DEFAULT,
  CEF_RUNTIME_STYLE_CHROME,
  CEF_RUNTIME_STYLE_ALLOY,
} cef_runtime_style_t;

typedef enum {
  PID_BROWSER,
  PID_RENDERER,
} cef_process_id_t;
using CefProcessId = cef_process_id_t;

typedef enum {
  FILE_DIALOG_OPEN,
  FILE_DIALOG_OPEN_MULTIPLE,
  FILE_DIALOG_OPEN_FOLDER,
  FILE_DIALOG_SAVE,
} cef_file_dialog_mode_t;
using FileDialogMode = cef_file_dialog_mode_t;

typedef enum {
  // STATE_DEFAULT is zero, so the wrapper's zero fill starts every cef_state_t field at
  // STATE_DEFAULT.
  STATE_DEFAULT = 0,
  STATE_ENABLED,
  STATE_DISABLED,
} cef_state_t;

// Per-browser settings; every field at its default leaves the choice to the
// runtime.
typedef struct _cef_browser_settings_t {
  size_t size;
  int windowless_frame_rate;
  cef_string_t standard_font_family;
  int default_font_size;
  cef_state_t javascript;
  cef_state_t javascript_access_clipboard;
  cef_state_t local_storage;
  unsigned int background_color;
} cef_browser_settings_t;

class CefBrowserSettings : public cef_browser_settings_t {
 public:
  // Zero-fills the record, which leaves the font family empty, the states at STATE_DEFAULT and the
  // numbers at 0, and then records the size.
  CefBrowserSettings() : cef_browser_settings_t{} { size = sizeof(cef_browser_settings_t); }
  CefBrowserSettings(const CefBrowserSettings& other);
  CefBrowserSettings& operator=(const CefBrowserSettings& other);
  ~CefBrowserSettings();
};

// How a browser's own window (such as a DevTools window) is created.
class CefWindowInfo {
 public:
  // Sets only the parent and the title; bounds and runtime_style keep whatever values they already
  // held.
  void SetAsPopup(HWND parent, const CefString& title) {
    parent_window = parent;
    window_name = title;
  }
  CefString window_name;
  CefRect bounds;
  HWND parent_window = nullptr;
  cef_runtime_style_t runtime_style = CEF_RUNTIME_STYLE_DEFAULT;
};

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_BROWSER_H_
