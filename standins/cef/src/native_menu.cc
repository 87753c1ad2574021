/*
 * Turns a CefMenuModel into a native popup menu, recursing into sub-menus, and runs it with
 * TrackPopupMenuEx to get the chosen command. The top level's labels, with "-" for separators, are
 * recorded for native_ui::WillShow; sub-menu labels are not.
 */
#include "src/native_menu.h"

#include <string>
#include <vector>

#include "src/native_ui_answers.h"
#include "src/win_handles.h"

namespace {

using UniqueMenu = UniqueHandle<HMENU, DestroyMenu>;

// Fills |menu| with |model|'s visible items; the sub-menus' handles are
// owned by their parent menu once appended.
void Fill(HMENU menu, CefRefPtr<CefMenuModel> model, std::vector<std::string>* labels) {
  for (size_t i = 0; i < model->GetCount(); ++i) {
    if (!model->IsVisibleAt(i)) continue;
    const MenuItemType type = model->GetTypeAt(i);
    const std::wstring label = model->GetLabelAt(i).ToWString();
    UINT flags = MF_STRING;
    if (!model->IsEnabledAt(i)) flags |= MF_GRAYED;
    if (model->IsCheckedAt(i)) flags |= MF_CHECKED;
    if (type == MENUITEMTYPE_SEPARATOR) {
      AppendMenuW(menu, MF_SEPARATOR, 0, nullptr);
      if (labels) labels->push_back("-");
      continue;
    }
    if (labels) labels->push_back(model->GetLabelAt(i).ToString());
    if (type == MENUITEMTYPE_SUBMENU) {
      // If AppendMenuW fails, UniqueMenu still destroys the sub-menu; ownership is released only
      // on success.
      UniqueMenu sub(CreatePopupMenu());
      Fill(sub.get(), model->GetSubMenu(model->GetCommandIdAt(i)), nullptr);
      if (AppendMenuW(menu, flags | MF_POPUP, reinterpret_cast<UINT_PTR>(sub.get()),
                      label.c_str())) {
        (void)sub.release();
      }
      continue;
    }
    AppendMenuW(menu, flags, static_cast<UINT_PTR>(model->GetCommandIdAt(i)), label.c_str());
  }
}

}  // namespace

int RunNativeMenu(HWND owner, POINT screen_point, CefRefPtr<CefMenuModel> model) {
  UniqueMenu menu(CreatePopupMenu());
  if (!menu) return 0;
  cef_test::ShownNativeUi shown;
  shown.kind = cef_test::NativeUiKind::kMenu;
  Fill(menu.get(), model, &shown.items);
  native_ui::WillShow(std::move(shown));
  // TPM_RETURNCMD returns the command id instead of posting WM_COMMAND, and TPM_NONOTIFY keeps
  // menu notifications from owner; 0 means dismissed or failed.
  return TrackPopupMenuEx(menu.get(), TPM_RETURNCMD | TPM_RIGHTBUTTON | TPM_NONOTIFY,
                          screen_point.x, screen_point.y, owner, nullptr);
}
