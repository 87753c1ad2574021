/*
 * Declares a ref-counted CefMenuModel whose whole state is one vector of items, looked up either
 * by position or by command id.
 */
#ifndef CEF_SRC_MENU_MODEL_IMPL_H_
#define CEF_SRC_MENU_MODEL_IMPL_H_

#include <optional>
#include <vector>

#include "include/cef_menu_model.h"

namespace cef_internal {

// A menu as a plain list of items; sub-menus are menus of their own.
class MenuModelImpl : public CefMenuModel {
 public:
  MenuModelImpl() = default;

  bool Clear() override;
  size_t GetCount() override;
  bool AddSeparator() override;
  bool AddItem(int command_id, const CefString& label) override;
  bool AddCheckItem(int command_id, const CefString& label) override;
  CefRefPtr<CefMenuModel> AddSubMenu(int command_id, const CefString& label) override;
  bool InsertItemAt(size_t index, int command_id, const CefString& label) override;
  bool Remove(int command_id) override;
  bool RemoveAt(size_t index) override;
  int GetIndexOf(int command_id) override;
  int GetCommandIdAt(size_t index) override;
  CefString GetLabel(int command_id) override;
  CefString GetLabelAt(size_t index) override;
  bool SetLabel(int command_id, const CefString& label) override;
  MenuItemType GetType(int command_id) override;
  MenuItemType GetTypeAt(size_t index) override;
  CefRefPtr<CefMenuModel> GetSubMenu(int command_id) override;
  bool IsVisible(int command_id) override;
  bool IsVisibleAt(size_t index) override;
  bool SetVisible(int command_id, bool visible) override;
  bool IsEnabled(int command_id) override;
  bool IsEnabledAt(size_t index) override;
  bool SetEnabled(int command_id, bool enabled) override;
  bool IsChecked(int command_id) override;
  bool IsCheckedAt(size_t index) override;
  bool SetChecked(int command_id, bool checked) override;

 private:
  // The adders brace-initialize this with values in field order, so reordering or inserting fields
  // changes what each adder sets.
  struct Item {
    MenuItemType type = MENUITEMTYPE_NONE;
    // -1 for separators.
    int command_id = -1;
    CefString label;
    bool enabled = true;
    bool visible = true;
    bool checked = false;
    // Set only for sub-menu items.
    CefRefPtr<CefMenuModel> sub_menu;
  };

  // The item at |index|, or of the first item with |command_id|; null when
  // there is none.
  Item* At(size_t index);
  Item* Find(int command_id);

  // Vector order is display order; inserting or removing shifts the indices of later items.
  std::vector<Item> items_;
  // Ref-counting comes from this macro, so instances are held through CefRefPtr.
  IMPLEMENT_REFCOUNTING(MenuModelImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_MENU_MODEL_IMPL_H_
