/*
 * Rebuilds a menu model from a ContextMenuInput in fixed groups: navigation, editing, link, image
 * and page. Each item is enabled from the input's history and edit flags.
 */
#include "browser/context_menu_items.h"

#include "common/url_util.h"

namespace {

// Adds a separator only after existing items, so a menu never opens with one.
void AddSeparatorAfterItems(CefMenuModel& model) {
  if (model.GetCount() > 0) model.AddSeparator();
}

void AddItem(CefMenuModel& model, int command_id, const char* label, bool enabled = true) {
  model.AddItem(command_id, label);
  model.SetEnabled(command_id, enabled);
}

bool HasFlag(int flags, int flag) { return (flags & flag) != 0; }

}  // namespace

void FillContextMenu(CefMenuModel& model, const ContextMenuInput& input) {
  model.Clear();

  if (!input.interfaceBrowser) {
    AddItem(model, kMenuBack, "Geri", input.canGoBack);
    AddItem(model, kMenuForward, "İleri", input.canGoForward);
    AddItem(model, kMenuReload, "Yenile");
  }

  const bool has_selection = !input.selectionText.empty();
  // The editing group shows for an editable field or any selected text. Cut and Paste appear only
  // in editable fields.
  if (input.editable || has_selection) {
    AddSeparatorAfterItems(model);
    if (input.editable)
      AddItem(model, kMenuCut, "Kes", HasFlag(input.editFlags, CM_EDITFLAG_CAN_CUT));
    // Selected text enables Copy even without the copy flag.
    AddItem(model, kMenuCopy, "Kopyala",
            HasFlag(input.editFlags, CM_EDITFLAG_CAN_COPY) || has_selection);
    if (input.editable) {
      AddItem(model, kMenuPaste, "Yapıştır", HasFlag(input.editFlags, CM_EDITFLAG_CAN_PASTE));
    }
    AddItem(model, kMenuSelectAll, "Tümünü seç",
            HasFlag(input.editFlags, CM_EDITFLAG_CAN_SELECT_ALL));
  }

  if (IsHttpUrl(input.linkUrl)) {
    AddSeparatorAfterItems(model);
    AddItem(model, kMenuOpenLinkInNewTab, "Bağlantıyı yeni sekmede aç");
    AddItem(model, kMenuCopyLink, "Bağlantıyı kopyala");
  }

  // Only images whose source URL passes IsHttpUrl get a save item; video gets none.
  if (input.mediaType == CM_MEDIATYPE_IMAGE && IsHttpUrl(input.sourceUrl)) {
    AddSeparatorAfterItems(model);
    AddItem(model, kMenuSaveImage, "Resmi kaydet");
  }

  if (!input.interfaceBrowser) {
    AddSeparatorAfterItems(model);
    if (IsHttpUrl(input.pageUrl)) AddItem(model, kMenuSavePage, "Sayfayı kaydet");
    AddItem(model, kMenuPrint, "Yazdır");
    // Print always precedes Inspect, so this separator needs no check.
    if (input.devToolsAllowed) {
      model.AddSeparator();
      AddItem(model, kMenuInspect, "İncele");
    }
  }
}
