// Tabs: browser views laid over the main window in the content rectangle,
// one of them visible at a time.

#include <string_view>

#include "browser/layout_math.h"
#include "browser/main_browser_view_delegate.h"
#include "browser/tavrin_handler.h"
#include "common/text_checks.h"
#include "common/url_util.h"

namespace {

// Corner ellipse of the visible page: a radius of 24 DIP.
constexpr int kContentCornerSize = 48;

bool IsTabUrl(std::string_view url) {
  return IsHttpUrl(url) || (url.size() >= 7 && url.starts_with("file://"));
}

}  // namespace

bool TavrinHandler::OpenUrlInTab(const std::string& tab_id, const std::string& url, bool activate) {
  if (!mainWindow || !IsValidTabId(tab_id) || !IsTabUrl(url)) return false;

  const auto found = tabs.find(tab_id);
  if (found != tabs.end()) {
    TabRecord& tab = found->second;
    // The page is on its way out; it no longer takes loads.
    if (tab.closing) return false;
    tab.url = url;
    // Without a browser yet, the view loads its URL when the browser exists.
    if (CefRefPtr<CefBrowser> browser = tab.browserView->GetBrowser()) {
      browser->GetMainFrame()->LoadURL(url);
    }
    if (activate) {
      activeTabId = tab_id;
      LayoutTabViews();
    }
    return true;
  }

  // The new tab is active while it is made, so that it takes the focus once
  // its browser exists; a tab that could not be made leaves the earlier one
  // active and shown.
  const std::string previous_active = activeTabId;
  if (activate) activeTabId = tab_id;
  if (CreateTab(tab_id, url)) return true;
  if (activeTabId != previous_active) {
    activeTabId = previous_active;
    LayoutTabViews();
  }
  return false;
}

bool TavrinHandler::CreateTab(const std::string& tab_id, const std::string& url) {
  CefRefPtr<CefDictionaryValue> extra_info = CefDictionaryValue::Create();
  extra_info->SetString("tavrinRole", "content");
  extra_info->SetString("tavrinTabId", tab_id);

  // Tabs share the interface page's profile.
  CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  CefRefPtr<CefRequestContext> request_context =
      ui_browser ? ui_browser->GetHost()->GetRequestContext() : nullptr;

  CefRefPtr<CefBrowserView> view =
      CefBrowserView::CreateBrowserView(this, url, CefBrowserSettings(), extra_info,
                                        request_context, new OverlayBrowserViewDelegate());
  if (!view) return false;
  view->SetPreferAccelerators(true);

  TabRecord record;
  record.browserView = view;
  record.url = url;
  tabs.emplace(tab_id, std::move(record));

  CefRefPtr<CefOverlayController> overlay =
      mainWindow->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, /*can_activate=*/true);
  const auto tab = tabs.find(tab_id);
  if (!overlay || !overlay->IsValid() || tab == tabs.end()) {
    if (tab != tabs.end()) tabs.erase(tab);
    return false;
  }
  tab->second.overlay = overlay;
  overlay->SetBounds(ClampLayoutRect(contentBounds));
  LayoutTabViews();
  return true;
}

void TavrinHandler::SetActiveTab(const std::string& tab_id) {
  activeTabId = tab_id;
  LayoutTabViews();
  const auto found = tabs.find(tab_id);
  if (found != tabs.end() && found->second.browserView) found->second.browserView->RequestFocus();
}

void TavrinHandler::LayoutTabViews() {
  const CefRect bounds = ClampLayoutRect(contentBounds);
  const HWND main_window_handle = mainWindow ? mainWindow->GetWindowHandle() : nullptr;
  for (auto& [id, tab] : tabs) {
    if (tab.closing || !tab.overlay || !tab.overlay->IsValid()) continue;
    if (tab.overlay->GetBounds() != bounds) {
      tab.overlay->SetBounds(bounds);
      tab.contentRounded = false;
    }
    const bool visible = contentVisible && id == activeTabId;
    tab.requestedVisible = visible;
    if (tab.overlay->IsVisible() != visible) {
      ++tab.visibilityUpdateCount;
      tab.overlay->SetVisible(visible);
    }
    if (!visible || tab.contentRounded || !mainWindow) continue;
    if (CefRefPtr<CefBrowser> browser = tab.browserView->GetBrowser()) {
      tab.contentRounded =
          ApplyRoundedCorners(browser, bounds, main_window_handle, kContentCornerSize);
    }
  }
}

void TavrinHandler::CloseTab(const std::string& tab_id) {
  const auto found = tabs.find(tab_id);
  if (found == tabs.end()) return;
  TabRecord& tab = found->second;
  CefRefPtr<CefBrowser> browser = tab.browserView->GetBrowser();
  if (tab.closing) {
    // The page refused to leave the first time; ask it again.
    if (browser) browser->GetHost()->CloseBrowser(/*force_close=*/false);
    return;
  }
  tab.closing = true;

  // Their page is gone, so they fail now rather than at their time-out.
  std::erase_if(pendingContextRequests, [&](const auto& entry) {
    const PendingContextRequest& request = entry.second;
    if (request.tabId != tab_id) return false;
    if (request.callback) request.callback->Failure(410, "The requested tab was closed.");
    return true;
  });

  if (tab.overlay && tab.overlay->IsValid()) tab.overlay->SetVisible(false);
  if (activeTabId == tab_id) activeTabId.clear();
  if (browser) {
    // The record goes when the browser has closed.
    browser->GetHost()->CloseBrowser(/*force_close=*/false);
    return;
  }
  if (tab.overlay && tab.overlay->IsValid()) tab.overlay->Destroy();
  tabs.erase(found);
}
