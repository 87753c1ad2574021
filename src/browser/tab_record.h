#ifndef TAVRIN_BROWSER_TAB_RECORD_H_
#define TAVRIN_BROWSER_TAB_RECORD_H_

#include <cstddef>
#include <cstdint>
#include <string>

#include "include/views/cef_browser_view.h"
#include "include/views/cef_overlay_controller.h"

// A tab's title and address are kept, and reported to the interface page,
// as at most this many bytes of UTF-8: a page can make either megabytes
// long, and every change goes out as an event. The title's bound is the
// one the bridge keeps for a page's title in its context (the engine
// itself keeps at most 4096 UTF-16 units of a title); the address's is the
// longest the browser opens anywhere (a file URL handed over by a second
// instance), four times the longest http address the interface may open.
inline constexpr size_t kMaxTabTitleBytes = 4096;
inline constexpr size_t kMaxTabUrlBytes = 32768;

// One tab: a browser view laid over the main window. Kept in the client's
// map by tab id.
struct TabRecord {
  CefRefPtr<CefBrowserView> browserView;    // never replaced
  CefRefPtr<CefOverlayController> overlay;  // empty once the window is gone
  std::string url;
  std::string title;
  // The error page shown for the tab's last failed load, and the address
  // that failed, which the tab shows while that page is there.
  std::string errorPageUrl;
  std::string failedUrl;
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
