// Bridge actions on tabs. Each answers the status reply; "ok" is false only
// where the tab, its view or its browser is missing, or the URL was refused.

#include "browser/tavrin_handler.h"
#include "common/json_util.h"

// OpenUrlInTab decides the outcome; a missing "active" field means the tab is not activated.
void TavrinHandler::ActionOpenUrlInTab(const BridgeQuery& query) {
  const bool opened = OpenUrlInTab(query.request.tab_id, GetDictString(query.request.fields, "url"),
                                   GetDictBool(query.request.fields, "active", false));
  ReplyStatus(query.callback, opened);
}

void TavrinHandler::ActionSetTabMuted(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = BrowserOfTab(query.request.tab_id);
  // Audio is muted only when "muted" is present and true; a missing field unmutes.
  if (browser) browser->GetHost()->SetAudioMuted(GetDictBool(query.request.fields, "muted", false));
  ReplyStatus(query.callback, browser != nullptr);
}

void TavrinHandler::ActionCloseTab(const BridgeQuery& query) {
  // Replies true whatever CloseTab found, so closing an unknown id is not reported as a failure.
  CloseTab(query.request.tab_id);
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionActivateTab(const BridgeQuery& query) {
  // Replies true even for an id that names no tab; the runtime state then shows no active tab.
  SetActiveTab(query.request.tab_id);
  ReplyStatus(query.callback, true);
}

void TavrinHandler::ActionGoBack(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = BrowserOfTab(query.request.tab_id);
  // A browser with no history to go back to still answers true; only a missing browser gives
  // false.
  if (browser && browser->CanGoBack()) browser->GoBack();
  ReplyStatus(query.callback, browser != nullptr);
}

void TavrinHandler::ActionGoForward(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = BrowserOfTab(query.request.tab_id);
  if (browser && browser->CanGoForward()) browser->GoForward();
  ReplyStatus(query.callback, browser != nullptr);
}

void TavrinHandler::ActionReload(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = BrowserOfTab(query.request.tab_id);
  if (browser) browser->Reload();
  ReplyStatus(query.callback, browser != nullptr);
}

void TavrinHandler::ActionStop(const BridgeQuery& query) {
  CefRefPtr<CefBrowser> browser = BrowserOfTab(query.request.tab_id);
  if (browser) browser->StopLoad();
  ReplyStatus(query.callback, browser != nullptr);
}
