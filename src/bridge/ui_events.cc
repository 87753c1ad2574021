// Events from native code to the interface page.

#include "bridge/local_ai_status_value.h"
#include "bridge/ui_event_script.h"
#include "browser/tavrin_handler.h"
#include "common/url_util.h"

// The script runs in the interface browser's main frame, with that frame's URL as script URL and 0
// as start line. With no frame or an unwritable event nothing is sent, and the caller is not told.
void TavrinHandler::DispatchUiEvent(CefRefPtr<CefDictionaryValue> event) {
  CefRefPtr<CefBrowser> browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  if (!frame) return;
  const std::string script = BuildUiEventScript(event);
  if (script.empty()) return;
  frame->ExecuteJavaScript(script, frame->GetURL(), 0);
}

void TavrinHandler::FocusInterface() {
  CefRefPtr<CefBrowser> browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  if (browser) browser->GetHost()->SetFocus(true);
}

// Returns false only when IsExternallyOpenableUrl refuses the URL. A queued URL returns true
// although it has not been delivered yet.
bool TavrinHandler::NotifyExternalOpen(const std::string& url) {
  if (!IsExternallyOpenableUrl(url)) return false;
  // Before its hello the interface page may not be there to hear it.
  if (!uiPageGreeted) {
    handedOverUrls.push_back(url);
    return true;
  }
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "external-open");
  event->SetString("url", url);
  DispatchUiEvent(event);
  return true;
}

// The queue is moved out first because NotifyExternalOpen, with uiPageGreeted now true, dispatches
// at once instead of queueing again. clear() leaves the moved-from vector empty, and the URLs go
// out in the order they were handed over.
void TavrinHandler::OnInterfacePageGreeted() {
  uiPageGreeted = true;
  std::vector<std::string> urls = std::move(handedOverUrls);
  handedOverUrls.clear();
  for (const std::string& url : urls) NotifyExternalOpen(url);
}

// An id that names no tab sends nothing.
void TavrinHandler::NotifyNavigationState(const std::string& tab_id) {
  const auto found = tabs.find(tab_id);
  if (found == tabs.end()) return;
  const TabRecord& tab = found->second;
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "navigation");
  event->SetString("tabId", tab_id);
  event->SetString("url", tab.url);
  event->SetString("title", tab.title);
  event->SetBool("canGoBack", tab.canGoBack);
  event->SetBool("canGoForward", tab.canGoForward);
  event->SetBool("isLoading", tab.isLoading);
  DispatchUiEvent(event);
}

void TavrinHandler::NotifyNavigationCommand(const std::string& command) {
  // A command that puts the caret into the address field gives the interface
  // browser the keyboard first, so that what is typed next goes there.
  if (command == "focus-address" || command == "new-tab" || command == "home") {
    FocusInterface();
  }
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "navigation-command");
  event->SetString("command", command);
  DispatchUiEvent(event);
}

// The item is built by DownloadRecordToValue; the event only wraps it under its type.
void TavrinHandler::NotifyDownloadChanged(const DownloadRecord& record) {
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "download");
  event->SetDictionary("item", DownloadRecordToValue(record));
  DispatchUiEvent(event);
}

// The status is built by LocalAiSnapshotToValue and wrapped in the same way.
void TavrinHandler::NotifyLocalAiStatus(const LocalAiSnapshot& snapshot) {
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "local-ai-status");
  event->SetDictionary("status", LocalAiSnapshotToValue(snapshot));
  DispatchUiEvent(event);
}
