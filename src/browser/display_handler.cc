// What the browsers show: tab addresses and titles, the main window's title
// and fullscreen state, and the interface page's draggable regions.

#include "browser/draggable_area.h"
#include "browser/tavrin_handler.h"
#include "common/text_cut.h"

namespace {

// The start of a page's text, at most |max_bytes| of UTF-8.
std::string StartOf(const CefString& text, size_t max_bytes) {
  std::string utf8 = text.ToString();
  CutUtf8(utf8, max_bytes);
  return utf8;
}

}  // namespace

void TavrinHandler::OnAddressChange(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                    const CefString& url) {
  if (!frame || !frame->IsMain()) return;
  const std::string tab_id = TabIdForBrowser(browser);
  const auto found = tabs.find(tab_id);
  if (found == tabs.end()) return;
  ShowTabAddress(found->second, url);
  // A new document has a new render widget to round.
  found->second.contentRounded = false;
  if (tab_id == activeTabId) LayoutTabViews();
  NotifyNavigationState(tab_id);
}

void TavrinHandler::ShowTabAddress(TabRecord& tab, const CefString& url) {
  const bool error_page = !tab.errorPageUrl.empty() && url == tab.errorPageUrl;
  tab.url = StartOf(error_page ? tab.failedUrl : url.ToString(), kMaxTabUrlBytes);
}

void TavrinHandler::OnTitleChange(CefRefPtr<CefBrowser> browser, const CefString& title) {
  const std::string tab_id = TabIdForBrowser(browser);
  if (const auto found = tabs.find(tab_id); found != tabs.end()) {
    found->second.title = StartOf(title, kMaxTabTitleBytes);
    NotifyNavigationState(tab_id);
    return;
  }
  // The window keeps the product's name whatever the interface page says.
  if (IsUiBrowser(browser) && mainWindow) mainWindow->SetTitle("Tavrin");
}

void TavrinHandler::OnFullscreenModeChange(CefRefPtr<CefBrowser> browser, bool fullscreen) {
  if (!mainWindow || TabIdForBrowser(browser).empty()) return;
  mainWindow->SetFullscreen(fullscreen);
}

void TavrinHandler::OnDraggableRegionsChanged(CefRefPtr<CefBrowser> browser,
                                              CefRefPtr<CefFrame> /*frame*/,
                                              const std::vector<CefDraggableRegion>& regions) {
  if (!mainWindow || !IsUiBrowser(browser)) return;
  const DraggableSummary summary = SummarizeDraggableRegions(regions);
  draggableRegionCount = summary.count;
  draggableRegionArea = summary.area;
  // The non-draggable regions cut holes into the draggable ones.
  mainWindow->SetDraggableRegions(regions);
}
