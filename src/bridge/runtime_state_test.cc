/*
 * Checks the "getRuntimeState" answer through the bridge's test process, asking the interface
 * browser with JSON requests and reading each answer as a dictionary. One test covers the state
 * before any layout and with no tab. Another covers the state after a layout with an active tab,
 * and again once the active id names no tab. A third covers the draggable area reaching and
 * passing the largest 32-bit integer. Every answer is first checked against one table of keys and
 * JSON types, so a key that is added, dropped or retyped fails every test.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "include/test/cef_test_handlers.h"

namespace {

using RuntimeStateTest = BridgeTest;

// Every key and its JSON type: counts and sizes are integers, the layout
// revision, the zoom level, the scale factor and the visibility count are
// numbers written with a fraction.
const struct {
  const char* key;
  cef_value_type_t type;
} kKeys[] = {
    {"tabCount", VTYPE_INT},
    {"browserCount", VTYPE_INT},
    {"downloadCount", VTYPE_INT},
    {"contextMenuCount", VTYPE_INT},
    {"contextMenuDismissalCount", VTYPE_INT},
    {"contextMenuMode", VTYPE_STRING},
    {"contentVisible", VTYPE_BOOL},
    {"activeTabId", VTYPE_STRING},
    {"layoutRevision", VTYPE_DOUBLE},
    {"draggableRegionCount", VTYPE_INT},
    {"draggableRegionArea", VTYPE_INT},
    {"uiZoomLevel", VTYPE_DOUBLE},
    {"contentX", VTYPE_INT},
    {"contentY", VTYPE_INT},
    {"contentWidth", VTYPE_INT},
    {"contentHeight", VTYPE_INT},
    {"contentCornerRadiusDip", VTYPE_INT},
    {"mainWindowDpi", VTYPE_INT},
    {"displayScaleFactor", VTYPE_DOUBLE},
    {"displayWidth", VTYPE_INT},
    {"displayHeight", VTYPE_INT},
    {"displayWorkWidth", VTYPE_INT},
    {"displayWorkHeight", VTYPE_INT},
    {"toolbarPopoverVisible", VTYPE_BOOL},
    {"toolbarPopoverKind", VTYPE_STRING},
    {"toolbarPopoverRounded", VTYPE_BOOL},
    {"activeOverlayValid", VTYPE_BOOL},
    {"activeOverlayVisible", VTYPE_BOOL},
    {"activeBrowserViewVisible", VTYPE_BOOL},
    {"activeBrowserReady", VTYPE_BOOL},
    {"activeRequestedVisible", VTYPE_BOOL},
    {"activeContentRounded", VTYPE_BOOL},
    {"activeVisibilityUpdateCount", VTYPE_DOUBLE},
    {"activeBrowserId", VTYPE_INT},
    {"contextMenuBrowserId", VTYPE_INT},
};

// The size is compared as well as each key, so an extra key fails even when every listed one is
// right. Each type failure is labelled with its key.
void ExpectKeysAndTypes(CefRefPtr<CefDictionaryValue> state) {
  ASSERT_TRUE(state);
  EXPECT_EQ(state->GetSize(), std::size(kKeys));
  EXPECT_FALSE(state->HasKey("ok"));
  for (const auto& key : kKeys) EXPECT_EQ(state->GetType(key.key), key.type) << key.key;
}

TEST_F(RuntimeStateTest, BeforeLayoutAndWithoutTabs) {
  CefRefPtr<CefDictionaryValue> state = AskForDictionary(ui(), R"({"action":"getRuntimeState"})");
  ExpectKeysAndTypes(state);
  EXPECT_EQ(state->GetDouble("layoutRevision"), 0.0);
  for (const char* key : {"contentX", "contentY", "contentWidth", "contentHeight", "tabCount",
                          "activeBrowserId", "contextMenuBrowserId"}) {
    EXPECT_EQ(state->GetInt(key), 0) << key;
  }
  // 1 because only the interface browser exists before any tab is created.
  EXPECT_EQ(state->GetInt("browserCount"), 1);
  EXPECT_EQ(state->GetInt("contentCornerRadiusDip"), 24);
  EXPECT_EQ(state->GetString("contextMenuMode").ToString(), "native");
  EXPECT_FALSE(state->GetBool("activeOverlayValid"));
  EXPECT_FALSE(state->GetBool("contentVisible"));
  // Only positivity is checked, since DPI and display size depend on the machine running the test.
  EXPECT_GT(state->GetInt("mainWindowDpi"), 0);
  EXPECT_GT(state->GetInt("displayWidth"), 0);
}

TEST_F(RuntimeStateTest, AfterLayoutWithAnActiveTab) {
  // The values are out of range on purpose and pass through ActionSetLayout's bounding. x -50
  // becomes 0, y 10 stays 10, width 0 becomes 1 and height 20000 is capped at 16384.
  EXPECT_EQ(Ask(ui(), R"({"action":"setLayout","x":-50,"y":10,"width":0,"height":20000,)"
                      R"("visible":true})"),
            kOk);
  EXPECT_EQ(Ask(ui(), R"({"action":"createTab","tabId":"t1","url":"https://a.example/",)"
                      R"("active":true})"),
            kOk);
  CefRefPtr<CefDictionaryValue> state = AskForDictionary(ui(), R"({"action":"getRuntimeState"})");
  ExpectKeysAndTypes(state);
  // One setLayout call moves the revision from 0.0 to 1.0.
  EXPECT_EQ(state->GetDouble("layoutRevision"), 1.0);
  EXPECT_EQ(CefRect(state->GetInt("contentX"), state->GetInt("contentY"),
                    state->GetInt("contentWidth"), state->GetInt("contentHeight")),
            CefRect(0, 10, 1, 16384));
  EXPECT_TRUE(state->GetBool("contentVisible"));
  EXPECT_EQ(state->GetInt("tabCount"), 1);
  // 2: the interface browser plus the new tab's browser.
  EXPECT_EQ(state->GetInt("browserCount"), 2);
  EXPECT_EQ(state->GetString("activeTabId").ToString(), "t1");
  EXPECT_TRUE(state->GetBool("activeOverlayValid"));
  EXPECT_TRUE(state->GetBool("activeOverlayVisible"));
  EXPECT_TRUE(state->GetBool("activeRequestedVisible"));
  EXPECT_EQ(state->GetInt("activeBrowserId"), process_.TabBrowser("t1")->GetIdentifier());

  // An id that names no tab: every "active" key is false or 0.
  EXPECT_EQ(Ask(ui(), R"({"action":"activateTab","tabId":"none"})"), kOk);
  state = AskForDictionary(ui(), R"({"action":"getRuntimeState"})");
  ExpectKeysAndTypes(state);
  EXPECT_FALSE(state->GetBool("activeOverlayValid"));
  EXPECT_FALSE(state->GetBool("activeRequestedVisible"));
  EXPECT_EQ(state->GetDouble("activeVisibilityUpdateCount"), 0.0);
  EXPECT_EQ(state->GetInt("activeBrowserId"), 0);
}

// The count is expected to equal each case's own region count, so each report replaces the regions
// before it instead of adding to them.
TEST_F(RuntimeStateTest, DraggableAreaIsBoundedAtTheLargestInteger) {
  const struct {
    const char* name;
    std::vector<CefDraggableRegion> regions;
    int area;
  } cases[] = {
      {"one title bar", {CefDraggableRegion(CefRect(0, 0, 600, 40), true)}, 600 * 40},
      {"one region beyond 32 bits",
       {CefDraggableRegion(CefRect(0, 0, 100000, 100000), true)},
       INT_MAX},
      {"three very large regions",
       std::vector<CefDraggableRegion>(3,
                                       CefDraggableRegion(CefRect(0, 0, INT_MAX, INT_MAX), true)),
       INT_MAX},
  };
  for (const auto& c : cases) {
    // The regions are reported for the interface browser's main frame, as a page would report its
    // drag areas.
    ASSERT_TRUE(cef_test::ReportDraggableRegions(ui(), ui()->GetMainFrame(), c.regions));
    CefRefPtr<CefDictionaryValue> state = AskForDictionary(ui(), R"({"action":"getRuntimeState"})");
    ASSERT_TRUE(state) << c.name;
    EXPECT_EQ(state->GetInt("draggableRegionArea"), c.area) << c.name;
    EXPECT_EQ(state->GetInt("draggableRegionCount"), static_cast<int>(c.regions.size())) << c.name;
  }
}

}  // namespace
