// Browsers are told apart by identity: the interface browser, the popover
// browser, the browser of a tab, and any other (DevTools).

#include "browser/tavrin_handler.h"

// Compares the browser's view with each tab's view. A browser with no view, or one matching no
// tab, gives an empty id.
std::string TavrinHandler::TabIdForBrowser(CefRefPtr<CefBrowser> browser) const {
  CefRefPtr<CefBrowserView> view = CefBrowserView::GetForBrowser(browser);
  if (!view) return {};
  for (const auto& [id, tab] : tabs) {
    if (tab.browserView && tab.browserView->IsSame(view)) return id;
  }
  return {};
}

// Null for an unknown id or for a tab without a view.
CefRefPtr<CefBrowser> TavrinHandler::BrowserOfTab(const std::string& tab_id) const {
  const auto found = tabs.find(tab_id);
  if (found == tabs.end() || !found->second.browserView) return nullptr;
  return found->second.browserView->GetBrowser();
}

// Compares views, so the answer is false when either the browser or the interface view is missing.
bool TavrinHandler::IsUiBrowser(CefRefPtr<CefBrowser> browser) const {
  if (!browser || !uiBrowserView) return false;
  CefRefPtr<CefBrowserView> view = CefBrowserView::GetForBrowser(browser);
  return view && view->IsSame(uiBrowserView);
}

// Compares the popover view's browser with |browser| instead of comparing views; false while no
// popover view exists.
bool TavrinHandler::IsPopoverBrowser(CefRefPtr<CefBrowser> browser) const {
  if (!browser || !popoverBrowserView) return false;
  CefRefPtr<CefBrowser> popover_browser = popoverBrowserView->GetBrowser();
  return popover_browser && popover_browser->IsSame(browser);
}
