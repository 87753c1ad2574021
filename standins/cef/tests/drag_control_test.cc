/*
 * Tests how a browser hands draggable-region reports and drag-enter descriptions to the client's
 * drag handler, and what the test helpers return. FakeDragHandler only records what each callback
 * received. The fixture builds the handler, client and browser as members, and SetUp then attaches
 * the handler to the client. Each test drives the browser through cef_test helpers and reads the
 * recorded fields back. The last test uses a client with no drag handler and checks that both
 * helpers return false.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "handler_test_client.h"
#include "include/test/cef_test_handlers.h"

namespace {

// Keeps the arguments of the latest call in plain fields so the tests can compare them after each
// helper call.
class FakeDragHandler : public CefDragHandler {
 public:
  bool OnDragEnter(CefRefPtr<CefBrowser>, CefRefPtr<CefDragData> drag_data,
                   DragOperationsMask mask) override {
    seen_mask = mask;
    is_link = drag_data->IsLink();
    is_file = drag_data->IsFile();
    is_fragment = drag_data->IsFragment();
    link = drag_data->GetLinkURL().ToString();
    std::vector<CefString> names;
    drag_data->GetFileNames(names);
    files.assign(names.begin(), names.end());
    // The return value is what cef_test::DragEnter hands back, so setting cancel_drag turns the
    // helper's result from false to true.
    return cancel_drag;
  }
  void OnDraggableRegionsChanged(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                                 const std::vector<CefDraggableRegion>& regions) override {
    frame_id = frame->GetIdentifier().ToString();
    // Each report replaces the previous list instead of adding to it, so region_reports is the
    // only record of how many reports arrived.
    seen_regions = regions;
    ++region_reports;
  }

  bool cancel_drag = false;
  int seen_mask = 0;
  bool is_link = false;
  bool is_file = false;
  bool is_fragment = false;
  std::string link;
  std::vector<std::string> files;
  std::string frame_id;
  std::vector<CefDraggableRegion> seen_regions;
  int region_reports = 0;

 private:
  IMPLEMENT_REFCOUNTING(FakeDragHandler);
};

class DragControlTest : public testing::Test {
 protected:
  void SetUp() override { client->drag = handler; }

  CefRefPtr<FakeDragHandler> handler = new FakeDragHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
};

TEST_F(DragControlTest, RegionsArePassedWhole) {
  // The zero-width third region checks that the list reaches the handler as given, in order and
  // without filtering.
  const std::vector<CefDraggableRegion> regions = {
      {CefRect(0, 0, 800, 40), true},
      {CefRect(700, 0, 100, 40), false},
      {CefRect(10, 10, 0, 20), true},
  };
  ASSERT_TRUE(cef_test::ReportDraggableRegions(browser, browser->GetMainFrame(), regions));
  EXPECT_EQ(handler->frame_id, "main-1");
  ASSERT_EQ(handler->seen_regions.size(), 3u);
  for (size_t i = 0; i < regions.size(); ++i) {
    EXPECT_EQ(handler->seen_regions[i].bounds, regions[i].bounds);
    EXPECT_EQ(handler->seen_regions[i].draggable, regions[i].draggable);
  }
  // An empty list is still delivered: it clears seen_regions and raises the report count to 2.
  ASSERT_TRUE(cef_test::ReportDraggableRegions(browser, browser->GetMainFrame(), {}));
  EXPECT_TRUE(handler->seen_regions.empty());
  EXPECT_EQ(handler->region_reports, 2);
}

TEST_F(DragControlTest, DragEnterDescribesWhatIsDragged) {
  struct Case {
    const char* name;
    cef_test::DragDescription drag;
    bool link, file, fragment;
  };
  const std::vector<Case> cases = {
      {"link", {"https://a.test/", "A", "", {}}, true, false, false},
      {"files", {"", "", "", {"C:\\a.txt", "C:\\b.txt"}}, false, true, false},
      {"text", {"", "", "seçili metin", {}}, false, false, true},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // The handler returns false here because cancel_drag is still false.
    EXPECT_FALSE(cef_test::DragEnter(browser, test.drag, DRAG_OPERATION_COPY));
    EXPECT_EQ(handler->seen_mask, DRAG_OPERATION_COPY);
    EXPECT_EQ(handler->is_link, test.link);
    EXPECT_EQ(handler->is_file, test.file);
    EXPECT_EQ(handler->is_fragment, test.fragment);
    EXPECT_EQ(handler->link, test.drag.link_url);
    EXPECT_EQ(handler->files, test.drag.file_paths);
  }
  handler->cancel_drag = true;
  EXPECT_TRUE(cef_test::DragEnter(browser, cases[0].drag, DRAG_OPERATION_EVERY));
}

TEST(DragControlNoHandlerTest, NothingIsDelivered) {
  CefRefPtr<HandlerClient> client = new HandlerClient();
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
  // With no drag handler on the client, both helpers return false and deliver nothing.
  EXPECT_FALSE(cef_test::ReportDraggableRegions(browser, browser->GetMainFrame(), {}));
  EXPECT_FALSE(cef_test::DragEnter(browser, {"https://a.test/", "", "", {}}, DRAG_OPERATION_LINK));
}

}  // namespace
