/*
 * Turns the window features a page gave into how the new window opens. A position, a size or a
 * true popup flag asks for a popup window, and any other list leaves a foreground tab.
 */
#include "src/engine/popup_request.h"

#include <cstdlib>

namespace engine {

namespace {

// The number of "name=value" when |feature| names |name|.
bool NumberOf(const std::string& feature, const char* name, int* value) {
  const std::string prefix = std::string(name) + "=";
  // Only a feature that starts with name= counts. atoi gives 0 when no digits follow.
  if (feature.rfind(prefix, 0) != 0) return false;
  *value = std::atoi(feature.c_str() + prefix.size());
  return true;
}

}  // namespace

PopupRequest PopupRequestOf(const std::vector<std::string>& window_features) {
  PopupRequest request;
  CefPopupFeatures& features = request.features;
  bool own_window = false;
  for (const std::string& feature : window_features) {
    // A position or size feature both fills its field and asks for a window of its own.
    if (NumberOf(feature, "left", &features.x)) features.xSet = own_window = true;
    if (NumberOf(feature, "top", &features.y)) features.ySet = own_window = true;
    if (NumberOf(feature, "width", &features.width)) features.widthSet = own_window = true;
    if (NumberOf(feature, "height", &features.height)) features.heightSet = own_window = true;
    if (feature == "popup" || feature == "popup=1" || feature == "popup=yes") own_window = true;
  }
  if (own_window) {
    request.disposition = CEF_WOD_NEW_POPUP;
    features.isPopup = 1;
  }
  return request;
}

}  // namespace engine
