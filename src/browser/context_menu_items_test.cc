/*
 * Checks FillContextMenu against a table of inputs. Each case starts from a tab or interface
 * input, changes a few fields with With, and fills a model that already holds a stray item. The
 * rendered labels are then compared in order, with disabled items marked and separators shown as
 * dashes. A last test checks that each item carries its enum id, that the ids run from 26500 to
 * 26512, and where IsContextMenuCommand's range ends.
 */
#include "browser/context_menu_items.h"

#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "include/test/cef_test_handlers.h"

namespace {

// The menu as "label", "label (off)" for a disabled item and "-" for a
// separator.
std::vector<std::string> Render(CefMenuModel& model) {
  // Separators are recognised by their type before any label is read.
  std::vector<std::string> items;
  for (size_t i = 0; i < model.GetCount(); ++i) {
    if (model.GetTypeAt(i) == MENUITEMTYPE_SEPARATOR) {
      items.push_back("-");
      continue;
    }
    std::string item = model.GetLabelAt(i).ToString();
    if (!model.IsEnabledAt(i)) item += " (off)";
    items.push_back(item);
  }
  return items;
}

std::vector<std::string> Fill(const ContextMenuInput& input) {
  CefRefPtr<CefMenuModel> model = cef_test::CreateMenuModel();
  model->AddItem(MENU_ID_BACK, "left over");  // whatever was there is dropped
  FillContextMenu(*model, input);
  return Render(*model);
}

// A tab on an https page, so the page group includes the save item.
ContextMenuInput Tab() {
  ContextMenuInput input;
  input.pageUrl = "https://example.com/";
  return input;
}

// An interface page. Its file URL does not matter, since the interface gets no page group.
ContextMenuInput Interface() {
  ContextMenuInput input;
  input.interfaceBrowser = true;
  input.pageUrl = "file:///C:/app/src/index.html";
  return input;
}

constexpr int kAllEditFlags =
    CM_EDITFLAG_CAN_CUT | CM_EDITFLAG_CAN_COPY | CM_EDITFLAG_CAN_PASTE | CM_EDITFLAG_CAN_SELECT_ALL;

struct MenuCase {
  const char* name;
  ContextMenuInput input;
  std::vector<std::string> items;
};

// Takes the input by value, lets |change| edit the copy and returns it, so cases share a base
// without altering it.
ContextMenuInput With(ContextMenuInput input, auto change) {
  change(input);
  return input;
}

std::vector<MenuCase> MenuCases() {
  // A tab where nothing was clicked: back and forward are disabled without history, followed by
  // Reload, a separator, save page and print.
  const std::vector<std::string> tab_plain = {"Geri (off)", "İleri (off)",    "Yenile",
                                              "-",          "Sayfayı kaydet", "Yazdır"};
  return {
      {"TabPlainPage", Tab(), tab_plain},
      {"TabWithHistory",
       With(Tab(), [](auto& in) { in.canGoBack = in.canGoForward = true; }),
       {"Geri", "İleri", "Yenile", "-", "Sayfayı kaydet", "Yazdır"}},
      {"TabPageNotHttp",
       With(Tab(), [](auto& in) { in.pageUrl = "file:///C:/a.pdf"; }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Yazdır"}},
      {"TabLinkInSelection",
       With(Tab(),
            [](auto& in) {
              in.canGoBack = true;
              in.selectionText = "read more";
              // Selected text inside an http link. The editing group holds only Copy and Select
              // All: Copy is on because of the selection, and Select All is off without its flag.
              // The link group follows.
              in.linkUrl = "http://example.com/more";
            }),
       {"Geri", "İleri (off)", "Yenile", "-", "Kopyala", "Tümünü seç (off)", "-",
        "Bağlantıyı yeni sekmede aç", "Bağlantıyı kopyala", "-", "Sayfayı kaydet", "Yazdır"}},
      {"TabMailtoLink", With(Tab(), [](auto& in) { in.linkUrl = "mailto:a@example.com"; }),
       tab_plain},
      {"TabEditableFieldAllFlags",
       With(Tab(),
            [](auto& in) {
              in.editable = true;
              // All four flags turn every editing item on; the next case, with no flags, shows
              // them all disabled.
              in.editFlags = kAllEditFlags;
            }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Kes", "Kopyala", "Yapıştır", "Tümünü seç", "-",
        "Sayfayı kaydet", "Yazdır"}},
      {"TabEditableFieldNoFlags",
       With(Tab(), [](auto& in) { in.editable = true; }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Kes (off)", "Kopyala (off)", "Yapıştır (off)",
        "Tümünü seç (off)", "-", "Sayfayı kaydet", "Yazdır"}},
      {"TabHttpImage",
       With(Tab(),
            [](auto& in) {
              in.mediaType = CM_MEDIATYPE_IMAGE;
              // An http image adds the save-image group between the editing and page groups.
              in.sourceUrl = "https://example.com/a.png";
            }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Resmi kaydet", "-", "Sayfayı kaydet",
        "Yazdır"}},
      {"TabDataImage",
       With(Tab(),
            [](auto& in) {
              in.mediaType = CM_MEDIATYPE_IMAGE;
              // A data: source fails IsHttpUrl, so the menu matches the plain tab.
              in.sourceUrl = "data:image/png;base64,AAAA";
            }),
       tab_plain},
      {"TabHttpVideo",
       With(Tab(),
            [](auto& in) {
              in.mediaType = CM_MEDIATYPE_VIDEO;
              // Only images get a save item, so a video with an http source changes nothing.
              in.sourceUrl = "https://example.com/a.mp4";
            }),
       tab_plain},
      {"TabWithDevTools",
       With(Tab(), [](auto& in) { in.devToolsAllowed = true; }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Sayfayı kaydet", "Yazdır", "-", "İncele"}},
      {"InterfacePlainText", Interface(), {}},
      {"InterfacePlainTextWithDevTools",
       With(Interface(), [](auto& in) { in.devToolsAllowed = true; }),
       {}},
      {"InterfaceTextField",
       With(Interface(),
            [](auto& in) {
              in.editable = true;
              // With only the paste and select-all flags, Cut and Copy are listed but disabled,
              // and there are no navigation or page groups.
              in.editFlags = CM_EDITFLAG_CAN_PASTE | CM_EDITFLAG_CAN_SELECT_ALL;
            }),
       {"Kes (off)", "Kopyala (off)", "Yapıştır", "Tümünü seç"}},
      {"InterfaceLinkAndImage",
       With(Interface(),
            [](auto& in) {
              in.linkUrl = "https://example.com/";
              in.mediaType = CM_MEDIATYPE_IMAGE;
              // With nothing before it, the link group opens without a separator, and the image
              // group then gets one.
              in.sourceUrl = "https://example.com/a.png";
            }),
       {"Bağlantıyı yeni sekmede aç", "Bağlantıyı kopyala", "-", "Resmi kaydet"}},
      {"OtherBrowserLikeATab",
       With(Tab(), [](auto& in) { in.pageUrl.clear(); }),
       {"Geri (off)", "İleri (off)", "Yenile", "-", "Yazdır"}},
  };
}

class ContextMenuTableTest : public testing::TestWithParam<MenuCase> {};

TEST_P(ContextMenuTableTest, BuildsTheItemsInOrder) {
  EXPECT_EQ(Fill(GetParam().input), GetParam().items);
}

// Names each instance after its case, so case names must be unique, valid test names.
INSTANTIATE_TEST_SUITE_P(Targets, ContextMenuTableTest, testing::ValuesIn(MenuCases()),
                         [](const testing::TestParamInfo<MenuCase>& param_info) {
                           return param_info.param.name;
                         });

TEST(ContextMenuItemsTest, EveryItemCarriesItsCommandId) {
  ContextMenuInput input = Tab();
  input.editable = true;
  input.linkUrl = "https://example.com/link";
  input.mediaType = CM_MEDIATYPE_IMAGE;
  input.sourceUrl = "https://example.com/a.png";
  input.devToolsAllowed = true;
  CefRefPtr<CefMenuModel> model = cef_test::CreateMenuModel();
  FillContextMenu(*model, input);

  // Ids follow enum order from 26500, so this test breaks if kMenuBack's base moves.
  const std::vector<std::pair<int, std::string>> expected = {{26500, "Geri"},
                                                             {26501, "İleri"},
                                                             {26502, "Yenile"},
                                                             {26503, "Kes"},
                                                             {26504, "Kopyala"},
                                                             {26505, "Yapıştır"},
                                                             {26506, "Tümünü seç"},
                                                             {26507, "Bağlantıyı yeni sekmede aç"},
                                                             {26508, "Bağlantıyı kopyala"},
                                                             {26509, "Resmi kaydet"},
                                                             {26510, "Sayfayı kaydet"},
                                                             {26511, "Yazdır"},
                                                             {26512, "İncele"}};
  for (const auto& [id, label] : expected) {
    EXPECT_EQ(model->GetLabel(id).ToString(), label) << id;
  }
  EXPECT_TRUE(IsContextMenuCommand(26500));
  EXPECT_TRUE(IsContextMenuCommand(26512));
  // One past Inspect falls outside the range, as does the runtime's own copy id.
  EXPECT_FALSE(IsContextMenuCommand(26513));
  EXPECT_FALSE(IsContextMenuCommand(MENU_ID_COPY));
}

}  // namespace
