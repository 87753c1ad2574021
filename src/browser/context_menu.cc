// The native context menu of every browser and the record of the last one.

#include "browser/context_menu_items.h"
#include "browser/devtools_allowed.h"
#include "browser/tavrin_handler.h"
#include "common/clipboard.h"
#include "common/url_util.h"

// Builds the model from the click, stores the click as the current context menu in place of any
// earlier one, and counts it.
void TavrinHandler::OnBeforeContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                        CefRefPtr<CefContextMenuParams> params,
                                        CefRefPtr<CefMenuModel> model) {
  // A null argument leaves the count, the stored menu and the model untouched.
  if (!browser || !frame || !params || !model) return;

  ContextMenuInput input;
  input.interfaceBrowser = IsUiBrowser(browser);
  input.canGoBack = browser->CanGoBack();
  input.canGoForward = browser->CanGoForward();
  input.editable = params->IsEditable();
  input.editFlags = params->GetEditStateFlags();
  input.selectionText = params->GetSelectionText().ToString();
  input.linkUrl = params->GetLinkUrl().ToString();
  input.sourceUrl = params->GetSourceUrl().ToString();
  input.pageUrl = params->GetPageUrl().ToString();
  input.mediaType = params->GetMediaType();
  input.devToolsAllowed = IsDevToolsAllowed();

  ++contextMenuCount;
  // The stored menu keeps the browser, frame, three URLs and click point for the interface's later
  // contextMenuCommand request.
  contextMenu = {browser,
                 frame,
                 input.linkUrl,
                 input.sourceUrl,
                 input.pageUrl,
                 params->GetXCoord(),
                 params->GetYCoord()};

  FillContextMenu(*model, input);
}

// Handles only the menu's own ids and returns true for each of them, even when a guard below made
// it do nothing. Null arguments and any other id return false, which leaves the runtime to act.
bool TavrinHandler::OnContextMenuCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                         CefRefPtr<CefContextMenuParams> params, int command_id,
                                         EventFlags /*event_flags*/) {
  if (!browser || !frame || !params) return false;
  // The command acts on what the engine passes now, not on the stored menu.
  switch (command_id) {
    case kMenuBack:
      // Without history nothing moves, but the command still counts as handled.
      if (browser->CanGoBack()) browser->GoBack();
      break;
    case kMenuForward:
      if (browser->CanGoForward()) browser->GoForward();
      break;
    case kMenuReload:
      browser->Reload();
      break;
    case kMenuCut:
      frame->Cut();
      break;
    case kMenuCopy:
      frame->Copy();
      break;
    case kMenuPaste:
      frame->Paste();
      break;
    case kMenuSelectAll:
      frame->SelectAll();
      break;
    case kMenuOpenLinkInNewTab: {
      const std::string url = params->GetLinkUrl().ToString();
      // A link that IsHttpUrl rejects is dropped. An accepted link goes to the interface as an
      // open-url event asking for a new tab.
      if (!IsHttpUrl(url)) break;
      CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
      event->SetString("type", "open-url");
      event->SetString("url", url);
      event->SetString("disposition", "new-tab");
      DispatchUiEvent(event);
      break;
    }
    case kMenuCopyLink: {
      const std::string url = params->GetLinkUrl().ToString();
      if (IsHttpUrl(url)) CopyTextToClipboard(url);
      break;
    }
    case kMenuSaveImage:
    case kMenuSavePage: {
      // Save image takes the element's source URL and save page takes the page URL. Both must pass
      // IsHttpUrl, so a data: image is not downloaded.
      const CefString url =
          command_id == kMenuSaveImage ? params->GetSourceUrl() : params->GetPageUrl();
      if (IsHttpUrl(url.ToString())) browser->GetHost()->StartDownload(url);
      break;
    }
    case kMenuPrint:
      browser->GetHost()->Print();
      break;
    case kMenuInspect:
      // Permission is checked again when the command runs, not only when the menu was built.
      // DevTools opens at the click point.
      if (IsDevToolsAllowed()) {
        browser->GetHost()->ShowDevTools(CefWindowInfo(), this, CefBrowserSettings(),
                                         CefPoint(params->GetXCoord(), params->GetYCoord()));
      }
      break;
    default:
      return false;
  }
  return true;
}

void TavrinHandler::OnContextMenuDismissed(CefRefPtr<CefBrowser> browser,
                                           CefRefPtr<CefFrame> /*frame*/) {
  ++contextMenuDismissalCount;
  // Every dismissal is counted, but the stored menu is cleared only when it belongs to this
  // browser.
  if (contextMenu.browser && contextMenu.browser->IsSame(browser)) contextMenu = {};
}
