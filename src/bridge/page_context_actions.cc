// The assistant reads the page the user looks at: the interface page asks
// for a tab's context, the collector runs in that tab's main frame and the
// tab delivers its snapshot under the request's token.

#include "bridge/page_context.h"
#include "bridge/page_context_script.h"
#include "browser/tavrin_handler.h"
#include "common/json_util.h"
#include "common/text_checks.h"

void TavrinHandler::ActionGetPageContext(const BridgeQuery& query) {
  const std::string& tab_id = query.request.tab_id;
  if (!IsValidTabId(tab_id)) {
    ReplyFailure(query.callback, BridgeFailure::kActiveTabRequired);
    return;
  }
  CefRefPtr<CefBrowser> browser = BrowserOfTab(tab_id);
  CefRefPtr<CefFrame> frame = browser ? browser->GetMainFrame() : nullptr;
  // Only the page the user sees is read. Asking never makes a tab active:
  // without a layout, the tab shown and the tab that the site information
  // and the credential checks follow would part ways.
  if (!frame || tab_id != activeTabId) {
    ReplyFailure(query.callback, BridgeFailure::kNoActiveWebPage);
    return;
  }
  const std::optional<std::string> token = KeepContextRequest(tab_id, query.callback);
  if (!token) {
    ReplyFailure(query.callback, BridgeFailure::kTooManyPageContextRequests);
    return;
  }
  // The script is the tab's own: named by the tab's URL, not by the
  // interface page's file path, which a page could read from a stack trace.
  frame->ExecuteJavaScript(BuildPageContextScript(*token), frame->GetURL(), 0);
}

void TavrinHandler::ActionDeliverPageContext(const BridgeQuery& query) {
  CefRefPtr<CefDictionaryValue> fields = query.request.fields;
  const auto pending = pendingContextRequests.find(GetDictString(fields, "token"));
  const std::string sender_tab_id = TabIdForBrowser(query.browser);
  CefRefPtr<CefDictionaryValue> snapshot =
      fields->GetType("snapshot") == VTYPE_DICTIONARY ? fields->GetDictionary("snapshot") : nullptr;
  if (pending == pendingContextRequests.end() || sender_tab_id.empty() ||
      sender_tab_id != activeTabId || sender_tab_id != pending->second.tabId || !snapshot) {
    ReplyFailure(query.callback, BridgeFailure::kPageContextNotAuthorized);
    return;
  }
  CefRefPtr<CefDictionaryValue> context = BuildPageContext(snapshot, query.frame->GetURL());
  const CefRefPtr<BridgeCallback> waiting = pending->second.callback;
  pendingContextRequests.erase(pending);
  if (!context) {
    ReplyFailure(waiting, BridgeFailure::kPageContextTooLarge);
    ReplyFailure(query.callback, BridgeFailure::kPageContextTooLarge);
    return;
  }
  ReplyJson(waiting, context);
  ReplyFixed(query.callback, FixedReply::kOk);
}
