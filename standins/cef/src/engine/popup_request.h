#ifndef CEF_SRC_ENGINE_POPUP_REQUEST_H_
#define CEF_SRC_ENGINE_POPUP_REQUEST_H_

#include <string>
#include <vector>

#include "include/internal/cef_types_content.h"

namespace engine {

// How a page asked for a new window, read from the window features the
// engine reports ("width=300", "noopener", "popup", ...): a window of its
// own when a size, a position or "popup" is asked for, else a new tab in
// front.
struct PopupRequest {
  cef_window_open_disposition_t disposition = CEF_WOD_NEW_FOREGROUND_TAB;
  CefPopupFeatures features;
};

PopupRequest PopupRequestOf(const std::vector<std::string>& window_features);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_POPUP_REQUEST_H_
