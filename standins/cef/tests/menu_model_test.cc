/*
 * Checks the menu model from cef_test::CreateMenuModel: a table of edits, lookups by id and by
 * index, and check items and sub-menus. Each table case runs on a fresh four-entry sample and is
 * compared through Describe's one-line form, which covers order, ids, labels, separators and the
 * enabled and visible states in a single string.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "include/cef_menu_model.h"
#include "include/test/cef_test_handlers.h"

namespace {

// The model as "id:label" entries, separators as "-", disabled items with a
// leading "!", hidden ones with a leading "~".
std::string Describe(const CefRefPtr<CefMenuModel>& model) {
  std::string text;
  for (size_t i = 0; i < model->GetCount(); ++i) {
    if (!text.empty()) text += ' ';
    if (model->GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
      text += '-';
      continue;
    }
    // A disabled, hidden item reads "!~id:label", with the disabled mark first.
    if (!model->IsEnabledAt(i)) text += '!';
    if (!model->IsVisibleAt(i)) text += '~';
    text += std::to_string(model->GetCommandIdAt(i)) + ":" + model->GetLabelAt(i).ToString();
  }
  return text;
}

// A model holding 1:a, a separator, 2:b and 3:c.
CefRefPtr<CefMenuModel> Sample() {
  // The indexes are 0 a, 1 separator, 2 b, 3 c; the table's index cases rely on this layout.
  CefRefPtr<CefMenuModel> model = cef_test::CreateMenuModel();
  model->AddItem(1, "a");
  model->AddSeparator();
  model->AddItem(2, "b");
  model->AddItem(3, "c");
  return model;
}

// result is the call's expected return value, and after is the expected Describe text, which
// equals the untouched sample when the call fails.
struct Case {
  const char* name;
  std::function<bool(CefMenuModel&)> operation;
  bool result;
  const char* after;
};

TEST(MenuModelTest, OperationsTable) {
  // Inserting at index 4, the count, appends, but index 5 fails. RemoveAt accepts a separator's
  // index, while Remove cannot reach a separator by id. SetChecked fails on a plain command item.
  const std::vector<Case> cases = {
      {"clear", [](CefMenuModel& m) { return m.Clear(); }, true, ""},
      {"insert first", [](CefMenuModel& m) { return m.InsertItemAt(0, 9, "z"); }, true,
       "9:z 1:a - 2:b 3:c"},
      {"insert at end", [](CefMenuModel& m) { return m.InsertItemAt(4, 9, "z"); }, true,
       "1:a - 2:b 3:c 9:z"},
      {"insert past end", [](CefMenuModel& m) { return m.InsertItemAt(5, 9, "z"); }, false,
       "1:a - 2:b 3:c"},
      {"remove by id", [](CefMenuModel& m) { return m.Remove(2); }, true, "1:a - 3:c"},
      {"remove unknown id", [](CefMenuModel& m) { return m.Remove(7); }, false, "1:a - 2:b 3:c"},
      {"remove separator by index", [](CefMenuModel& m) { return m.RemoveAt(1); }, true,
       "1:a 2:b 3:c"},
      {"remove bad index", [](CefMenuModel& m) { return m.RemoveAt(4); }, false, "1:a - 2:b 3:c"},
      {"relabel", [](CefMenuModel& m) { return m.SetLabel(3, "Kopyala"); }, true,
       "1:a - 2:b 3:Kopyala"},
      {"relabel unknown", [](CefMenuModel& m) { return m.SetLabel(8, "x"); }, false,
       "1:a - 2:b 3:c"},
      {"disable", [](CefMenuModel& m) { return m.SetEnabled(2, false); }, true, "1:a - !2:b 3:c"},
      {"disable unknown", [](CefMenuModel& m) { return m.SetEnabled(8, false); }, false,
       "1:a - 2:b 3:c"},
      {"hide", [](CefMenuModel& m) { return m.SetVisible(1, false); }, true, "~1:a - 2:b 3:c"},
      {"check a command item", [](CefMenuModel& m) { return m.SetChecked(1, true); }, false,
       "1:a - 2:b 3:c"},
      {"separator has no id", [](CefMenuModel& m) { return m.Remove(-1); }, false, "1:a - 2:b 3:c"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // A fresh sample per case keeps one case's edits out of the next.
    CefRefPtr<CefMenuModel> model = Sample();
    EXPECT_EQ(test.operation(*model), test.result);
    EXPECT_EQ(Describe(model), test.after);
  }
}

TEST(MenuModelTest, LookupsByIdAndIndex) {
  CefRefPtr<CefMenuModel> model = Sample();
  model->AddItem(2, "second b");  // a duplicate id: lookups by id find the first
  EXPECT_EQ(model->GetCount(), 5u);
  // The first item with id 2 sits at index 2 because the separator takes index 1.
  EXPECT_EQ(model->GetIndexOf(2), 2);
  EXPECT_EQ(model->GetIndexOf(7), -1);
  EXPECT_EQ(model->GetCommandIdAt(1), -1);  // the separator
  EXPECT_EQ(model->GetCommandIdAt(5), -1);  // past the end
  EXPECT_EQ(model->GetLabel(2).ToString(), "b");
  EXPECT_EQ(model->GetLabelAt(4).ToString(), "second b");
  EXPECT_TRUE(model->GetLabel(7).empty());
  EXPECT_EQ(model->GetType(3), MENUITEMTYPE_COMMAND);
  EXPECT_EQ(model->GetTypeAt(1), MENUITEMTYPE_SEPARATOR);
  // An unknown id gives MENUITEMTYPE_NONE, an empty label and not enabled, rather than an error.
  EXPECT_EQ(model->GetType(7), MENUITEMTYPE_NONE);
  EXPECT_TRUE(model->IsEnabled(1));
  EXPECT_FALSE(model->IsEnabled(7));
  EXPECT_TRUE(model->IsVisible(1));

  ASSERT_TRUE(model->SetEnabled(2, false));
  EXPECT_FALSE(model->IsEnabledAt(2));
  // Disabling by id 2 changes only the first item with that id; the duplicate at index 4 stays
  // enabled.
  EXPECT_TRUE(model->IsEnabledAt(4));
}

TEST(MenuModelTest, CheckItemsAndSubMenus) {
  CefRefPtr<CefMenuModel> model = cef_test::CreateMenuModel();
  ASSERT_TRUE(model->AddCheckItem(5, "Tam ekran"));
  EXPECT_EQ(model->GetType(5), MENUITEMTYPE_CHECK);
  EXPECT_FALSE(model->IsChecked(5));
  // Checking works here because the item was added as a check item.
  ASSERT_TRUE(model->SetChecked(5, true));
  EXPECT_TRUE(model->IsChecked(5));
  EXPECT_TRUE(model->IsCheckedAt(0));

  CefRefPtr<CefMenuModel> sub = model->AddSubMenu(6, "Daha fazla");
  ASSERT_TRUE(sub);
  EXPECT_EQ(model->GetType(6), MENUITEMTYPE_SUBMENU);
  sub->AddItem(7, "x");
  EXPECT_EQ(model->GetSubMenu(6)->GetCount(), 1u);
  EXPECT_EQ(model->GetCount(), 2u);  // the sub-menu's items stay in it
  // A check item has no sub-menu, so the lookup gives null.
  EXPECT_FALSE(model->GetSubMenu(5));

  EXPECT_TRUE(model->Clear());
  EXPECT_EQ(model->GetCount(), 0u);
  EXPECT_EQ(sub->GetCount(), 1u);  // a sub-menu reference outlives its item
}

}  // namespace
