#ifndef TAVRIN_BROWSER_CONTEXT_MENU_ITEMS_H_
#define TAVRIN_BROWSER_CONTEXT_MENU_ITEMS_H_

#include <string>

#include "include/cef_context_menu_handler.h"
#include "include/cef_menu_model.h"

// Command ids of the native context menu: the first ids of the runtime's
// range for a client's own commands.
enum ContextMenuCommand {
  kMenuBack = MENU_ID_USER_FIRST,
  kMenuForward,
  kMenuReload,
  kMenuCut,
  kMenuCopy,
  kMenuPaste,
  kMenuSelectAll,
  kMenuOpenLinkInNewTab,
  kMenuCopyLink,
  kMenuSaveImage,
  kMenuSavePage,
  kMenuPrint,
  kMenuInspect,
};

inline bool IsContextMenuCommand(int command_id) {
  return command_id >= kMenuBack && command_id <= kMenuInspect;
}

// What the menu is built from: the clicked thing, and the browser it was
// clicked in. URLs are UTF-8.
struct ContextMenuInput {
  bool interfaceBrowser = false;
  bool canGoBack = false;
  bool canGoForward = false;
  bool editable = false;
  int editFlags = CM_EDITFLAG_NONE;
  std::string selectionText;
  std::string linkUrl;
  std::string sourceUrl;
  std::string pageUrl;
  cef_context_menu_media_type_t mediaType = CM_MEDIATYPE_NONE;
  // The process may open DevTools.
  bool devToolsAllowed = false;
};

// Replaces the model's items with the Turkish menu for |input|: navigation,
// editing, link, image and page groups, each behind a separator when items
// precede it. An interface page gets no navigation or page items.
void FillContextMenu(CefMenuModel& model, const ContextMenuInput& input);

#endif  // TAVRIN_BROWSER_CONTEXT_MENU_ITEMS_H_
