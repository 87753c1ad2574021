// The life of every browser and the ordered closing of the whole browser.

#include <algorithm>

#include "browser/tavrin_handler.h"
#include "common/url_util.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"
#include "startup/ui_url.h"

void TavrinHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  browsers.push_back(browser);
  if (IsUiBrowser(browser)) {
    // The interface page keeps its own size whatever zoom a site had.
    browser->GetHost()->SetZoomLevel(0.0);
    return;
  }
  const std::string tab_id = TabIdForBrowser(browser);
  if (tab_id.empty()) {
    OnPopoverBrowserCreated(browser);
    return;
  }
  const auto found = tabs.find(tab_id);
  if (found != tabs.end()) {
    found->second.browserReady = true;
    found->second.contentRounded = false;
  }
  LayoutTabViews();
  const auto tab = tabs.find(tab_id);
  if (tab != tabs.end() && tab_id == activeTabId) tab->second.browserView->RequestFocus();
}

bool TavrinHandler::OnBeforePopup(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> /*frame*/,
                                  int /*popup_id*/, const CefString& target_url,
                                  const CefString& /*target_frame_name*/,
                                  WindowOpenDisposition target_disposition,
                                  bool /*user_gesture*/, const CefPopupFeatures& /*popup_features*/,
                                  CefWindowInfo& /*window_info*/, CefRefPtr<CefClient>& /*client*/,
                                  CefBrowserSettings& /*settings*/,
                                  CefRefPtr<CefDictionaryValue>& /*extra_info*/,
                                  bool* /*no_javascript_access*/) {
  // No page opens a window of its own; the interface page decides what a
  // tab's web popup becomes.
  const std::string url = target_url.ToString();
  if (!TabIdForBrowser(browser).empty() && IsHttpUrl(url)) {
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    // A link the user sends to a background tab (a middle click, Ctrl with a
    // click) opens behind the current tab, as the context menu's "open in
    // new tab" does; every other popup comes to the front.
    if (target_disposition == CEF_WOD_NEW_BACKGROUND_TAB) {
      event->SetString("type", "open-url");
      event->SetString("disposition", "new-tab");
    } else {
      event->SetString("type", "popup");
    }
    event->SetString("url", url);
    DispatchUiEvent(event);
  }
  return true;
}

bool TavrinHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> request, bool /*user_gesture*/,
                                   bool /*is_redirect*/) {
  // The interface browser holds the interface's rights over passwords and
  // updates, so it shows the interface page and nothing else but the error
  // page of its own failed load. The page stays, so its open queries stay too.
  if (frame && frame->IsMain() && IsUiBrowser(browser)) {
    const std::string url = request ? request->GetURL().ToString() : std::string();
    if (!uiErrorPageUrl.empty() && url == uiErrorPageUrl) {
      uiErrorPageUrl.clear();
    } else if (!ShowsInterfacePage(url, interfacePage)) {
      return true;
    }
  }
  if (messageRouter) messageRouter->OnBeforeBrowse(browser, frame);
  return false;
}

bool TavrinHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                             CefRefPtr<CefFrame> frame, CefProcessId source_process,
                                             CefRefPtr<CefProcessMessage> message) {
  return messageRouter &&
         messageRouter->OnProcessMessageReceived(browser, frame, source_process, message);
}

void TavrinHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                              TerminationStatus status, int error_code,
                                              const CefString& /*error_string*/) {
  if (messageRouter) messageRouter->OnRenderProcessTerminated(browser);
  const std::string tab_id = TabIdForBrowser(browser);
  if (tab_id.empty()) return;
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "tab-crashed");
  event->SetString("tabId", tab_id);
  event->SetInt("status", static_cast<int>(status));
  event->SetInt("errorCode", error_code);
  DispatchUiEvent(event);
}

bool TavrinHandler::DoClose(CefRefPtr<CefBrowser> browser) {
  if (IsUiBrowser(browser)) {
    closingAll = true;
    mayCloseMainWindow = true;
  }
  // The runtime goes on closing: for the interface browser it closes the
  // main window, whose delegate then asks CanCloseMainWindow again.
  return false;
}

bool TavrinHandler::CanCloseMainWindow(CefRefPtr<CefBrowser> browser) {
  if (!browser) return true;
  if (mayCloseMainWindow) return browser->GetHost()->TryCloseBrowser();
  CloseAllBrowsers();
  return false;
}

void TavrinHandler::CloseAllBrowsers() {
  if (closingAll) {
    // An interface page that refused to unload is asked again, so that the
    // window can always be closed.
    if (uiCloseRequested && !mayCloseMainWindow) {
      CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
      if (ui_browser) PostUiBrowserClose(ui_browser);
      return;
    }
    FinishCloseAll();
    return;
  }
  contentVisible = false;
  closingAll = true;
  CancelPendingMediaRequests();

  std::vector<CefRefPtr<CefBrowser>> others;
  for (const CefRefPtr<CefBrowser>& browser : browsers) {
    if (browser && !IsUiBrowser(browser)) others.push_back(browser);
  }

  if (popoverOverlay && popoverOverlay->IsValid()) popoverOverlay->SetVisible(false);
  if (nativePopover) nativePopover->Hide();
  for (auto& [id, tab] : tabs) {
    tab.requestedVisible = false;
    if (tab.overlay && tab.overlay->IsValid()) tab.overlay->SetVisible(false);
  }

  // Tabs, popover and DevTools close at once; their pages may not refuse.
  for (const CefRefPtr<CefBrowser>& browser : others) {
    browser->GetHost()->CloseBrowser(/*force_close=*/true);
  }
  FinishCloseAll();
}

void TavrinHandler::FinishCloseAll() {
  if (!closingAll || uiCloseRequested) return;
  const bool others_left = std::any_of(browsers.begin(), browsers.end(),
                                       [this](const auto& listed) { return !IsUiBrowser(listed); });
  if (others_left) return;  // the last of them to close comes back here

  CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  if (ui_browser) {
    uiCloseRequested = true;
    PostUiBrowserClose(ui_browser);
  } else if (browsers.empty()) {
    CefQuitMessageLoop();
  }
}

void TavrinHandler::PostUiBrowserClose(CefRefPtr<CefBrowser> ui_browser) {
  // The interface page closes last, and its unload handlers run. It is asked
  // once at a time: a close request while the earlier one is on its way
  // changes nothing.
  if (uiCloseTaskPending) return;
  uiCloseTaskPending = true;
  CefPostTask(TID_UI, base::BindOnce(
                          [](CefRefPtr<TavrinHandler> handler, CefRefPtr<CefBrowser> browser) {
                            handler->uiCloseTaskPending = false;
                            if (browser->IsValid()) browser->GetHost()->CloseBrowser(false);
                          },
                          CefRefPtr<TavrinHandler>(this), ui_browser));
}

void TavrinHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  const bool was_ui_browser = IsUiBrowser(browser);
  const bool was_popover_browser = IsPopoverBrowser(browser);
  if (messageRouter) messageRouter->OnBeforeClose(browser);
  const std::string tab_id = TabIdForBrowser(browser);

  // Media requests of the closed page can no longer be granted, and a
  // chooser shown for one of them closes.
  bool chooser_request_ended = false;
  std::erase_if(pendingMediaRequests, [&](const auto& entry) {
    const PendingMediaRequest& request = entry.second;
    if (!request.browser || !request.browser->IsSame(browser)) return false;
    if (request.callback) request.callback->Cancel();
    chooser_request_ended |= entry.first == popoverToken;
    return true;
  });
  if (chooser_request_ended && popoverKind == "device-chooser") HideToolbarPopover(/*notify=*/true);

  if (!tab_id.empty()) {
    const auto tab = tabs.find(tab_id);
    if (tab != tabs.end()) {
      if (tab->second.overlay && tab->second.overlay->IsValid()) tab->second.overlay->Destroy();
      tabs.erase(tab);
    }
  }
  if (was_popover_browser) {
    // A chooser whose page went away can no longer be answered.
    if (popoverKind == "device-chooser") {
      ResolveMediaRequest(popoverToken, /*allow=*/false, "", "", /*remember=*/false);
    }
    DropPopoverPage();
  }
  if (contextMenu.browser && contextMenu.browser->IsSame(browser)) contextMenu = {};

  const auto found = std::find_if(browsers.begin(), browsers.end(),
                                  [&](const auto& listed) { return listed->IsSame(browser); });
  if (found != browsers.end()) browsers.erase(found);

  if (!browsers.empty()) {
    if (closingAll && !was_ui_browser) FinishCloseAll();
    return;
  }
  // The last browser to close ends the application, whatever closed it. The
  // model server and the workers stop here, on this thread, while the loop
  // still runs.
  if (localAi) localAi->Shutdown();
  CefQuitMessageLoop();
}
