#ifndef CEF_SRC_POPUP_ALLOWANCE_H_
#define CEF_SRC_POPUP_ALLOWANCE_H_

#include <string>

#include "include/cef_client.h"
#include "include/cef_values.h"
#include "include/internal/cef_types_browser.h"

// A popup the life-span handler's OnBeforePopup allowed: its address and
// what its browser is made with (the handler may have changed them).
struct PopupAllowance {
  std::string url;
  CefRefPtr<CefClient> client;
  CefBrowserSettings settings;
  CefRefPtr<CefDictionaryValue> extra_info;
};

#endif  // CEF_SRC_POPUP_ALLOWANCE_H_
