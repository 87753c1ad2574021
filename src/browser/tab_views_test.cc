/*
 * Tests for the tab methods of TavrinHandler, run against a started test browser process and
 * checked through the test peer's view of the handler's private tabs map, active tab id, layout
 * and kept context requests. Each test lays out or opens tabs, optionally lets posted tasks run so
 * the tabs' browsers exist, then checks overlay bounds and visibility, keyboard focus, the render
 * widget's window region or the bridge callbacks. SetUp must start the process; TearDown checks
 * that closing it succeeds before shutting it down.
 */
#include <windows.h>

#include <gtest/gtest.h>

#include <climits>
#include <string>

#include "browser/layout_math.h"
#include "browser/scoped_region.h"
#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"

namespace {

using Peer = TavrinHandlerTestPeer;

// LayoutTabViews gives every open tab's overlay the clamped content rectangle, so tests expect
// these bounds back unchanged.
const CefRect kContent(10, 20, 300, 200);

class TabViewsTest : public testing::Test {
 protected:
  void SetUp() override { ASSERT_TRUE(process_.Start()); }
  void TearDown() override {
    EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    process_.Shutdown();
  }

  TavrinHandler& handler() { return process_.handler(); }
  // The pointer is into the handler's map and dangles once the tab is erased, so tests look the
  // tab up again after each step instead of keeping it.
  const TabRecord* Tab(const std::string& id) {
    const auto& tabs = Peer::Tabs(handler());
    const auto found = tabs.find(id);
    return found == tabs.end() ? nullptr : &found->second;
  }
  // Both must hold: the overlay is really visible and the last layout asked for it; a tab without
  // an overlay counts as hidden.
  bool Shown(const std::string& id) {
    const TabRecord* tab = Tab(id);
    return tab && tab->overlay && tab->overlay->IsVisible() && tab->requestedVisible;
  }
  // The tab's render widget: the window its browser's host reports.
  HWND RenderWidget(const std::string& id) {
    CefRefPtr<CefBrowser> browser = process_.TabBrowser(id);
    return browser ? browser->GetHost()->GetWindowHandle() : nullptr;
  }

  TestBrowserProcess process_;
};

TEST_F(TabViewsTest, ShowsOnlyTheActiveTabInTheContentRectangle) {
  Peer::SetLayout(handler(), kContent, /*visible=*/true);
  ASSERT_TRUE(handler().OpenUrlInTab("a", "https://a.example/", /*activate=*/true));
  ASSERT_TRUE(handler().OpenUrlInTab("b", "https://b.example/", /*activate=*/false));
  TestBrowserProcess::RunTasks();

  // A tab made in the background stays hidden behind the active one.
  EXPECT_EQ(Peer::ActiveTabId(handler()), "a");
  EXPECT_TRUE(Shown("a"));
  EXPECT_FALSE(Shown("b"));
  for (const char* id : {"a", "b"}) {
    ASSERT_NE(Tab(id), nullptr);
    // The browsers only exist after the posted tasks have run, which is why RunTasks comes before
    // this check.
    EXPECT_TRUE(Tab(id)->browserReady);
    EXPECT_EQ(Tab(id)->overlay->GetBounds(), kContent);
  }

  handler().SetActiveTab("b");
  EXPECT_FALSE(Shown("a"));
  EXPECT_TRUE(Shown("b"));
  // SetActiveTab lays out first and then requests focus on b's view, so the keyboard ends up on
  // b's render widget.
  EXPECT_EQ(GetFocus(), RenderWidget("b"));

  // The interface hides the content area, then moves it.
  Peer::SetLayout(handler(), kContent, /*visible=*/false);
  EXPECT_FALSE(Shown("a"));
  EXPECT_FALSE(Shown("b"));
  const CefRect moved(0, 80, 640, 400);
  // The hidden tab a is moved as well, since LayoutTabViews sets the bounds of every tab that is
  // not closing, shown or not.
  Peer::SetLayout(handler(), moved, /*visible=*/true);
  EXPECT_TRUE(Shown("b"));
  EXPECT_EQ(Tab("a")->overlay->GetBounds(), moved);
  EXPECT_EQ(Tab("b")->overlay->GetBounds(), moved);
  // b was shown, hidden and shown again; a was shown once and hidden once.
  EXPECT_EQ(Tab("b")->visibilityUpdateCount, 3u);
  // The count only grows when LayoutTabViews actually flips an overlay, so hiding the content
  // area, which found a already hidden, adds nothing to a's count.
  EXPECT_EQ(Tab("a")->visibilityUpdateCount, 2u);
}

TEST_F(TabViewsTest, TheVisibleTabGetsRoundedCornersAndAHiddenOneNone) {
  Peer::SetLayout(handler(), kContent, /*visible=*/true);
  ASSERT_TRUE(handler().OpenUrlInTab("shown", "https://a.example/", /*activate=*/true));
  ASSERT_TRUE(handler().OpenUrlInTab("hidden", "https://b.example/", /*activate=*/false));

  EXPECT_TRUE(Tab("shown")->contentRounded);
  // LayoutTabViews rounds only the tab it shows, so the background tab's contentRounded stays
  // false.
  EXPECT_FALSE(Tab("hidden")->contentRounded);
  const HWND widget = RenderWidget("shown");
  ASSERT_NE(widget, nullptr);
  RECT client = {};
  ASSERT_TRUE(GetClientRect(widget, &client));
  ScopedRegion region(CreateRectRgn(0, 0, 0, 0));
  ASSERT_NE(GetWindowRgn(widget, region.Get()), ERROR);
  // The corners are cut away (a radius of 24 DIP is at least 24 pixels);
  // the middle of each edge stays.
  EXPECT_FALSE(PtInRegion(region.Get(), 2, 2));
  EXPECT_FALSE(PtInRegion(region.Get(), client.right - 3, client.bottom - 3));
  EXPECT_TRUE(PtInRegion(region.Get(), client.right / 2, 0));
  EXPECT_TRUE(PtInRegion(region.Get(), 0, client.bottom / 2));
  EXPECT_TRUE(PtInRegion(region.Get(), client.right / 2, client.bottom / 2));

  ScopedRegion none(CreateRectRgn(0, 0, 0, 0));
  // GetWindowRgn returns ERROR for a window that has no region, which proves the hidden tab was
  // never cut.
  EXPECT_EQ(GetWindowRgn(RenderWidget("hidden"), none.Get()), ERROR);

  // Shown in its turn, the other tab is rounded too.
  handler().SetActiveTab("hidden");
  // The newly shown tab still has contentRounded false, so this layout tries ApplyRoundedCorners
  // for it.
  EXPECT_TRUE(Tab("hidden")->contentRounded);
  EXPECT_NE(GetWindowRgn(RenderWidget("hidden"), none.Get()), ERROR);
}

TEST_F(TabViewsTest, RefusesInvalidIdsAndUrls) {
  Peer::SetLayout(handler(), kContent, /*visible=*/true);
  ASSERT_TRUE(handler().OpenUrlInTab("kept", "https://a.example/", /*activate=*/true));

  const struct {
    std::string id;
    std::string url;
    bool opened;
  } cases[] = {
      {"", "https://a.example/", false},
      {std::string(129, 'a'), "https://a.example/", false},
      {"a b", "https://a.example/", false},
      {"t/1", "https://a.example/", false},
      {std::string(128, 'a'), "https://a.example/", true},
      {"caps", "HTTPS://A.EXAMPLE/", true},
      {"file", "file:///C:/page.html", true},
      {"file-caps", "FILE:///C:/page.html", false},
      {"file-one-slash", "file:/C:/page.html", false},
      {"ftp", "ftp://a.example/", false},
      {"script", "javascript:alert(1)", false},
  };
  for (const auto& c : cases) {
    // Every case asks for activation, so a refused id must never become the active one.
    EXPECT_EQ(handler().OpenUrlInTab(c.id, c.url, /*activate=*/true), c.opened)
        << c.id << " " << c.url;
    EXPECT_EQ(Tab(c.id) != nullptr, c.opened) << c.id;
    if (!c.opened) {
      EXPECT_NE(Peer::ActiveTabId(handler()), c.id);
    }
  }
  // A refused request leaves the active tab in place and shown.
  handler().SetActiveTab("kept");
  // An invalid id is refused before activeTabId is touched, so "kept" stays active and is still
  // shown.
  EXPECT_FALSE(handler().OpenUrlInTab("a b", "https://b.example/", /*activate=*/true));
  EXPECT_EQ(Peer::ActiveTabId(handler()), "kept");
  EXPECT_TRUE(Shown("kept"));
}

TEST_F(TabViewsTest, NavigatesAnExistingTab) {
  ASSERT_TRUE(handler().OpenUrlInTab("t", "https://a.example/", /*activate=*/false));
  TestBrowserProcess::RunTasks();
  ASSERT_TRUE(handler().OpenUrlInTab("t", "https://b.example/next", /*activate=*/true));
  TestBrowserProcess::RunTasks();

  // A second call with an id that already exists loads into that tab's browser and updates its url
  // instead of making a new tab.
  EXPECT_EQ(Peer::Tabs(handler()).size(), 1u);
  EXPECT_EQ(Tab("t")->url, "https://b.example/next");
  EXPECT_EQ(Peer::ActiveTabId(handler()), "t");
  const auto navigations = cef_test::GetNavigations(process_.TabBrowser("t"));
  ASSERT_FALSE(navigations.empty());
  EXPECT_EQ(navigations.back().url, "https://b.example/next");
}

TEST_F(TabViewsTest, ClosesTabsAndAsksARefusingPageAgain) {
  Peer::SetLayout(handler(), kContent, /*visible=*/true);
  ASSERT_TRUE(handler().OpenUrlInTab("a", "https://a.example/", /*activate=*/true));
  ASSERT_TRUE(handler().OpenUrlInTab("b", "https://b.example/", /*activate=*/false));
  TestBrowserProcess::RunTasks();

  // CloseTab hides the tab and clears the active id at once, but the record stays until its
  // browser has closed, which happens only after RunTasks.
  handler().CloseTab("a");
  // Hidden at once, no longer active, and no longer taking loads.
  EXPECT_FALSE(Shown("a"));
  EXPECT_TRUE(Peer::ActiveTabId(handler()).empty());
  EXPECT_FALSE(handler().OpenUrlInTab("a", "https://a.example/again", /*activate=*/true));
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(Tab("a"), nullptr);
  EXPECT_FALSE(Shown("b"));  // no tab is active until the interface names one
  // An unknown id is a no-op.
  handler().CloseTab("unknown");

  CefRefPtr<CefBrowser> refusing = process_.TabBrowser("b");
  cef_test::SetLeavePromptRefuses(refusing, true);
  // The page refuses to leave, so the record stays with closing set. The next CloseTab takes the
  // closing branch and only asks the browser to close again.
  handler().CloseTab("b");
  TestBrowserProcess::RunTasks();
  ASSERT_NE(Tab("b"), nullptr);
  EXPECT_TRUE(Tab("b")->closing);
  EXPECT_FALSE(Shown("b"));

  cef_test::SetLeavePromptRefuses(refusing, false);
  handler().CloseTab("b");
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(Tab("b"), nullptr);
  EXPECT_FALSE(refusing->IsValid());
  EXPECT_EQ(Peer::BrowserCount(handler()), 1u);
}

TEST_F(TabViewsTest, FarOffLayoutValuesAreBoundedBeforeTheyReachTheWindows) {
  ASSERT_TRUE(handler().OpenUrlInTab("t", "https://a.example/", /*activate=*/true));
  // The interface page bounds the size but not the position.
  Peer::SetLayout(handler(), CefRect(INT_MAX, INT_MAX, 16384, 16384), /*visible=*/true);
  const int limit = static_cast<int>(kLayoutCoordinateLimit);
  EXPECT_EQ(Tab("t")->overlay->GetBounds(), CefRect(limit, limit, 16384, 16384));
  EXPECT_TRUE(Shown("t"));

  // Back in view, the page is rounded again.
  Peer::SetLayout(handler(), kContent, /*visible=*/true);
  // The change of bounds resets contentRounded in LayoutTabViews, so the visible tab is rounded
  // once more.
  EXPECT_EQ(Tab("t")->overlay->GetBounds(), kContent);
  EXPECT_TRUE(Tab("t")->contentRounded);
}

// Counts the answers so a test can check that a kept query is answered exactly once and with which
// error.
class RecordingQueryCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  void Success(const CefString& /*response*/) override { ++answers; }
  void Failure(int error_code, const CefString& error_message) override {
    ++answers;
    code = error_code;
    message = error_message.ToString();
  }
  int answers = 0;
  int code = 0;
  std::string message;

 private:
  IMPLEMENT_REFCOUNTING(RecordingQueryCallback);
};

TEST_F(TabViewsTest, PageContextRequestsOfAClosedTabFailAtOnce) {
  ASSERT_TRUE(handler().OpenUrlInTab("a", "https://a.example/", /*activate=*/false));
  ASSERT_TRUE(handler().OpenUrlInTab("b", "https://b.example/", /*activate=*/false));
  CefRefPtr<RecordingQueryCallback> for_a(new RecordingQueryCallback());
  CefRefPtr<RecordingQueryCallback> for_b(new RecordingQueryCallback());
  Peer::AddContextRequest(handler(), "1-a", {"a", for_a});
  Peer::AddContextRequest(handler(), "2-b", {"b", for_b});

  // CloseTab fails and erases only the requests whose tabId is "a", with code 410; b's request
  // stays pending and unanswered.
  handler().CloseTab("a");
  EXPECT_EQ(for_a->answers, 1);
  EXPECT_EQ(for_a->code, 410);
  EXPECT_EQ(for_a->message, "The requested tab was closed.");
  EXPECT_EQ(for_b->answers, 0);
  EXPECT_EQ(Peer::ContextRequestCount(handler()), 1u);
}

TEST_F(TabViewsTest, TellsBrowsersApartByRole) {
  ASSERT_TRUE(handler().OpenUrlInTab("t-1", "https://a.example/", /*activate=*/false));
  CefRefPtr<CefBrowser> tab = process_.TabBrowser("t-1");
  ASSERT_NE(tab, nullptr);
  EXPECT_EQ(handler().TabIdForBrowser(tab), "t-1");
  EXPECT_FALSE(handler().IsUiBrowser(tab));
  EXPECT_TRUE(handler().IsUiBrowser(process_.ui_browser()));
  // Only tabs have a tab id; the interface browser and a null browser both give the empty string.
  EXPECT_EQ(handler().TabIdForBrowser(process_.ui_browser()), "");
  EXPECT_EQ(handler().TabIdForBrowser(nullptr), "");
  EXPECT_FALSE(handler().IsUiBrowser(nullptr));
}

}  // namespace
