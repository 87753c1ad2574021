#ifndef TAVRIN_BROWSER_CONTEXT_MENU_STATE_H_
#define TAVRIN_BROWSER_CONTEXT_MENU_STATE_H_

#include <string>

#include "include/cef_browser.h"
#include "include/cef_frame.h"

// The last native context menu, kept until its command has run, its menu was
// dismissed or its browser closed.
struct ContextMenuState {
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  std::string linkUrl;
  std::string sourceUrl;
  std::string pageUrl;
  int x = 0;
  int y = 0;
};

#endif  // TAVRIN_BROWSER_CONTEXT_MENU_STATE_H_
