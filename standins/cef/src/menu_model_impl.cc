/*
 * Keeps a menu as an ordered vector of items and answers CEF's menu-model calls against it.
 * Methods ending in At address a position and fail or return a default when it is out of range.
 * The others look up, through GetIndexOf, the first non-separator item whose command id matches,
 * and fail or return a default when there is none. Sub-menus are separate MenuModelImpl objects
 * held by their item.
 */
#include "src/menu_model_impl.h"

namespace cef_internal {

namespace {
// Every separator gets this id, and GetIndexOf skips separators, so id lookups never land on one,
// even for -1.
constexpr int kSeparatorId = -1;
}  // namespace

MenuModelImpl::Item* MenuModelImpl::At(size_t index) {
  return index < items_.size() ? &items_[index] : nullptr;
}

MenuModelImpl::Item* MenuModelImpl::Find(int command_id) {
  const int index = GetIndexOf(command_id);
  return index < 0 ? nullptr : &items_[static_cast<size_t>(index)];
}

bool MenuModelImpl::Clear() {
  items_.clear();
  return true;
}

size_t MenuModelImpl::GetCount() { return items_.size(); }

bool MenuModelImpl::AddSeparator() {
  items_.push_back({MENUITEMTYPE_SEPARATOR, kSeparatorId, CefString(), true, true, false, nullptr});
  return true;
}

bool MenuModelImpl::AddItem(int command_id, const CefString& label) {
  // Appends through InsertItemAt with an index equal to the size, which that method accepts.
  return InsertItemAt(items_.size(), command_id, label);
}

bool MenuModelImpl::AddCheckItem(int command_id, const CefString& label) {
  items_.push_back({MENUITEMTYPE_CHECK, command_id, label, true, true, false, nullptr});
  return true;
}

// The item and the caller share the returned sub-menu, which is empty until the caller fills it.
CefRefPtr<CefMenuModel> MenuModelImpl::AddSubMenu(int command_id, const CefString& label) {
  CefRefPtr<CefMenuModel> sub_menu = new MenuModelImpl();
  items_.push_back({MENUITEMTYPE_SUBMENU, command_id, label, true, true, false, sub_menu});
  return sub_menu;
}

bool MenuModelImpl::InsertItemAt(size_t index, int command_id, const CefString& label) {
  // An index equal to the size appends; anything larger fails and leaves the items unchanged.
  if (index > items_.size()) return false;
  items_.insert(items_.begin() + static_cast<std::ptrdiff_t>(index),
                {MENUITEMTYPE_COMMAND, command_id, label, true, true, false, nullptr});
  return true;
}

bool MenuModelImpl::Remove(int command_id) {
  const int index = GetIndexOf(command_id);
  // Only the first item with this id is removed; any duplicates remain.
  return index >= 0 && RemoveAt(static_cast<size_t>(index));
}

bool MenuModelImpl::RemoveAt(size_t index) {
  if (index >= items_.size()) return false;
  items_.erase(items_.begin() + static_cast<std::ptrdiff_t>(index));
  return true;
}

// A linear scan, so with duplicate ids the earliest item wins; returns -1 when nothing matches.
int MenuModelImpl::GetIndexOf(int command_id) {
  for (size_t i = 0; i < items_.size(); ++i) {
    if (items_[i].type != MENUITEMTYPE_SEPARATOR && items_[i].command_id == command_id) {
      return static_cast<int>(i);
    }
  }
  return -1;
}

int MenuModelImpl::GetCommandIdAt(size_t index) {
  const Item* item = At(index);
  // -1 means out of range, but a separator at a valid index also reports -1, so the two cannot be
  // told apart here.
  return item ? item->command_id : -1;
}

CefString MenuModelImpl::GetLabel(int command_id) {
  const Item* item = Find(command_id);
  return item ? item->label : CefString();
}

CefString MenuModelImpl::GetLabelAt(size_t index) {
  const Item* item = At(index);
  return item ? item->label : CefString();
}

bool MenuModelImpl::SetLabel(int command_id, const CefString& label) {
  Item* item = Find(command_id);
  if (!item) return false;
  item->label = label;
  return true;
}

MenuItemType MenuModelImpl::GetType(int command_id) {
  const Item* item = Find(command_id);
  return item ? item->type : MENUITEMTYPE_NONE;
}

MenuItemType MenuModelImpl::GetTypeAt(size_t index) {
  const Item* item = At(index);
  return item ? item->type : MENUITEMTYPE_NONE;
}

CefRefPtr<CefMenuModel> MenuModelImpl::GetSubMenu(int command_id) {
  const Item* item = Find(command_id);
  return item ? item->sub_menu : nullptr;
}

bool MenuModelImpl::IsVisible(int command_id) {
  const Item* item = Find(command_id);
  return item && item->visible;
}

bool MenuModelImpl::IsVisibleAt(size_t index) {
  const Item* item = At(index);
  return item && item->visible;
}

bool MenuModelImpl::SetVisible(int command_id, bool visible) {
  Item* item = Find(command_id);
  if (!item) return false;
  item->visible = visible;
  return true;
}

bool MenuModelImpl::IsEnabled(int command_id) {
  const Item* item = Find(command_id);
  return item && item->enabled;
}

bool MenuModelImpl::IsEnabledAt(size_t index) {
  const Item* item = At(index);
  return item && item->enabled;
}

bool MenuModelImpl::SetEnabled(int command_id, bool enabled) {
  Item* item = Find(command_id);
  if (!item) return false;
  item->enabled = enabled;
  return true;
}

bool MenuModelImpl::IsChecked(int command_id) {
  const Item* item = Find(command_id);
  // Every adder starts checked as false and only SetChecked changes it, so this is true only for
  // check items.
  return item && item->checked;
}

bool MenuModelImpl::IsCheckedAt(size_t index) {
  const Item* item = At(index);
  return item && item->checked;
}

bool MenuModelImpl::SetChecked(int command_id, bool checked) {
  Item* item = Find(command_id);
  // Only check items can change state; other types return false.
  if (!item || item->type != MENUITEMTYPE_CHECK) return false;
  item->checked = checked;
  return true;
}

}  // namespace cef_internal
