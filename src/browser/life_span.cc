// The life of every browser and the ordered closing of the whole browser.

#include <algorithm>

#include "browser/tavrin_handler.h"
#include "include/cef_app.h"
#include "include/wrapper/cef_closure_task.h"

void TavrinHandler::OnAfterCreated(CefRefPtr<CefBrowser> browser) {
  browsers.push_back(browser);
  // The interface page keeps its own size whatever zoom a site had.
  if (IsUiBrowser(browser)) browser->GetHost()->SetZoomLevel(0.0);
}

bool TavrinHandler::OnBeforePopup(CefRefPtr<CefBrowser> /*browser*/, CefRefPtr<CefFrame> /*frame*/,
                                  int /*popup_id*/, const CefString& /*target_url*/,
                                  const CefString& /*target_frame_name*/,
                                  WindowOpenDisposition /*target_disposition*/,
                                  bool /*user_gesture*/, const CefPopupFeatures& /*popup_features*/,
                                  CefWindowInfo& /*window_info*/, CefRefPtr<CefClient>& /*client*/,
                                  CefBrowserSettings& /*settings*/,
                                  CefRefPtr<CefDictionaryValue>& /*extra_info*/,
                                  bool* /*no_javascript_access*/) {
  // No page opens a window of its own.
  return true;
}

bool TavrinHandler::OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                   CefRefPtr<CefRequest> /*request*/, bool /*user_gesture*/,
                                   bool /*is_redirect*/) {
  if (messageRouter) messageRouter->OnBeforeBrowse(browser, frame);
  return false;
}

bool TavrinHandler::OnProcessMessageReceived(CefRefPtr<CefBrowser> browser,
                                             CefRefPtr<CefFrame> frame,
                                             CefProcessId source_process,
                                             CefRefPtr<CefProcessMessage> message) {
  return messageRouter &&
         messageRouter->OnProcessMessageReceived(browser, frame, source_process, message);
}

void TavrinHandler::OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser,
                                              TerminationStatus /*status*/, int /*error_code*/,
                                              const CefString& /*error_string*/) {
  if (messageRouter) messageRouter->OnRenderProcessTerminated(browser);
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
    FinishCloseAll();
    return;
  }
  contentVisible = false;
  closingAll = true;

  std::vector<CefRefPtr<CefBrowser>> others;
  for (const CefRefPtr<CefBrowser>& browser : browsers) {
    if (browser && !IsUiBrowser(browser)) others.push_back(browser);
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
                                       [this](const auto& browser) { return !IsUiBrowser(browser); });
  if (others_left) return;  // the last of them to close comes back here

  CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  if (ui_browser) {
    uiCloseRequested = true;
    // The interface page closes last, and its unload handlers run.
    CefPostTask(TID_UI, base::BindOnce(
                            [](CefRefPtr<CefBrowser> browser) {
                              if (browser->IsValid()) browser->GetHost()->CloseBrowser(false);
                            },
                            ui_browser));
  } else if (browsers.empty()) {
    CefQuitMessageLoop();
  }
}

void TavrinHandler::OnBeforeClose(CefRefPtr<CefBrowser> browser) {
  const bool was_ui_browser = IsUiBrowser(browser);
  if (messageRouter) messageRouter->OnBeforeClose(browser);

  const auto found = std::find_if(browsers.begin(), browsers.end(),
                                  [&](const auto& listed) { return listed->IsSame(browser); });
  if (found != browsers.end()) browsers.erase(found);

  if (closingAll && !was_ui_browser) FinishCloseAll();
  // The last browser to close ends the application, whatever closed it.
  if (browsers.empty()) CefQuitMessageLoop();
}
