// "contextMenuCommand": the interface page's own context menu runs a command
// on the page of the last native context menu, once.

#include "bridge/bridge_reply.h"
#include "browser/tavrin_handler.h"
#include "common/clipboard.h"
#include "common/json_util.h"
#include "common/url_util.h"

// Answers ok only when the saved menu had both a browser and a frame and the command ran.
void TavrinHandler::ActionContextMenuCommand(const BridgeQuery& query) {
  const std::string command = GetDictString(query.request.fields, "command");
  // The state serves one command: it is emptied whatever happens.
  const ContextMenuState menu = std::move(contextMenu);
  contextMenu = ContextMenuState();
  const bool ok = menu.browser && menu.frame && RunContextMenuCommand(command, menu);
  ReplyStatus(query.callback, ok);
}

bool TavrinHandler::RunContextMenuCommand(const std::string& command,
                                          const ContextMenuState& menu) {
  CefRefPtr<CefBrowser> browser = menu.browser;
  CefRefPtr<CefFrame> frame = menu.frame;
  if (command == "back") {
    // Back and forward on a page without history still answer true without navigating.
    if (browser->CanGoBack()) browser->GoBack();
  } else if (command == "forward") {
    if (browser->CanGoForward()) browser->GoForward();
  } else if (command == "reload") {
    browser->Reload();
  } else if (command == "cut") {
    frame->Cut();
  } else if (command == "copy") {
    frame->Copy();
  } else if (command == "paste") {
    frame->Paste();
  } else if (command == "select-all") {
    frame->SelectAll();
  } else if (command == "print") {
    browser->GetHost()->Print();
  } else if (command == "save-page" || command == "save-image") {
    const std::string& url = command == "save-page" ? menu.pageUrl : menu.sourceUrl;
    // Only URLs that IsHttpUrl accepts are downloaded; any other URL, including an empty one,
    // fails the command.
    if (!IsHttpUrl(url)) return false;
    browser->GetHost()->StartDownload(url);
  } else if (command == "copy-link") {
    // Succeeds only when the link passes IsHttpUrl and the clipboard write reports success.
    return IsHttpUrl(menu.linkUrl) && CopyTextToClipboard(menu.linkUrl);
  } else if (command == "open-link-new-tab") {
    if (!IsHttpUrl(menu.linkUrl)) return false;
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    event->SetString("type", "open-url");
    event->SetString("url", menu.linkUrl);
    event->SetString("disposition", "new-tab");
    // The tab is not opened here; the interface page receives an open-url event and acts on it.
    DispatchUiEvent(event);
  } else if (command == "inspect") {
    // Opens developer tools at the position the native menu was shown.
    browser->GetHost()->ShowDevTools(CefWindowInfo(), this, CefBrowserSettings(),
                                     CefPoint(menu.x, menu.y));
  } else {
    // An unknown command runs nothing and answers false.
    return false;
  }
  return true;
}
