#ifndef TAVRIN_BROWSER_TAB_RECORD_H_
#define TAVRIN_BROWSER_TAB_RECORD_H_

#include <cstdint>
#include <string>

#include "include/views/cef_browser_view.h"
#include "include/views/cef_overlay_controller.h"

// One tab: a browser view laid over the main window. Kept in the client's
// map by tab id.
struct TabRecord {
  CefRefPtr<CefBrowserView> browserView;    // never replaced
  CefRefPtr<CefOverlayController> overlay;  // empty once the window is gone
  std::string url;
  std::string title;
  bool canGoBack = false;
  bool canGoForward = false;
  bool isLoading = false;
  bool browserReady = false;
  // What the last layout wanted.
  bool requestedVisible = false;
  // The render widget carries the rounded region; while false, every layout
  // of the visible tab tries again.
  bool contentRounded = false;
  // Closing tabs are left out of the layout.
  bool closing = false;
  uint64_t visibilityUpdateCount = 0;
};

#endif  // TAVRIN_BROWSER_TAB_RECORD_H_
