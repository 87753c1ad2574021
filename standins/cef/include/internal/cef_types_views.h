#ifndef CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_
#define CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_

#include <cstdint>

#include "include/internal/cef_draggable_region.h"
#include "include/internal/cef_types_geometry.h"
#include "include/internal/cef_types_input.h"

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

#endif  // CEF_INCLUDE_INTERNAL_CEF_TYPES_VIEWS_H_
