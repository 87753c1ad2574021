/*
 * Exercises the browser life span handlers on a started process with one tab, t1. It covers the
 * interface browser's zoom reset, popups turned into interface events, crash reports, the
 * interface browser's navigation filter, and the cancelling of media requests when a page closes
 * or the whole browser starts closing. Events are read back as text from the interface event log
 * and matched by substring.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"
#include "startup/ui_url.h"

namespace {

using Peer = TavrinHandlerTestPeer;

class LifeSpanTest : public testing::Test {
 protected:
  void SetUp() override {
    ASSERT_TRUE(process_.Start());
    ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://site.example/", /*activate=*/true));
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t1");
    ASSERT_NE(tab_, nullptr);
  }
  void TearDown() override {
    tab_ = nullptr;
    // A case that already closed the window sets closed_, so the teardown does not close it a
    // second time.
    if (!closed_) {
      EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    }
    process_.Shutdown();
  }

  TavrinHandler& handler() { return process_.handler(); }

  TestBrowserProcess process_;
  CefRefPtr<CefBrowser> tab_;
  bool closed_ = false;
};

// Cancel counts as an answer as well, so answers counts every reply and cancels counts only the
// refusals.
class RecordingMediaCallback : public CefMediaAccessCallback {
 public:
  void Continue(uint32_t /*allowed_permissions*/) override { ++answers; }
  void Cancel() override {
    ++answers;
    ++cancels;
  }
  int answers = 0;
  int cancels = 0;

 private:
  IMPLEMENT_REFCOUNTING(RecordingMediaCallback);
};

// Host calls named |name|, each with its arguments.
std::vector<std::string> HostCallsNamed(CefRefPtr<CefBrowser> browser, const std::string& name) {
  std::vector<std::string> calls;
  for (const cef_test::HostCall& call : cef_test::GetHostCalls(browser)) {
    if (call.name != name) continue;
    // Each call becomes its name followed by its arguments, separated by spaces, such as
    // "SetZoomLevel 0".
    std::string text = call.name;
    for (const std::string& arg : call.args) text += " " + arg;
    calls.push_back(text);
  }
  return calls;
}

TEST_F(LifeSpanTest, OnlyTheInterfaceBrowserIsSetToZoomZeroWhenItIsMade) {
  EXPECT_EQ(HostCallsNamed(process_.ui_browser(), "SetZoomLevel"),
            std::vector<std::string>{"SetZoomLevel 0"});
  EXPECT_TRUE(HostCallsNamed(tab_, "SetZoomLevel").empty());
}

// OnBeforePopup always cancels the popup, so RequestPopup reports false in every case. Only an
// http or https URL opened from a tab, in any letter case, raises a popup event; the interface
// page's own popups raise nothing.
TEST_F(LifeSpanTest, NoPopupOpensAndATabsWebPopupBecomesAnEvent) {
  const struct {
    bool from_tab;
    std::string url;
    bool raises_event;
  } cases[] = {
      {true, "https://popup.example/page?x=1", true},
      {true, "HTTP://popup.example/", true},
      {true, "about:blank", false},
      {true, "javascript:void(0)", false},
      {true, "file:///C:/x.html", false},
      {false, "https://popup.example/from-interface", false},
  };
  for (const auto& c : cases) {
    const size_t before = process_.UiEvents("popup").size();
    CefRefPtr<CefBrowser> opener = c.from_tab ? tab_ : process_.ui_browser();
    EXPECT_FALSE(cef_test::RequestPopup(opener, c.url)) << c.url;
    TestBrowserProcess::RunTasks();
    const auto events = process_.UiEvents("popup");
    ASSERT_EQ(events.size(), before + (c.raises_event ? 1 : 0)) << c.url;
    if (c.raises_event) {
      EXPECT_NE(events.back().find("\"url\":\"" + c.url + "\""), std::string::npos)
          << events.back();
    }
  }
  // No popup browser was made, so only the interface and the tab remain.
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
}

// A link sent to a background tab opens as the context menu's "open in new
// tab" does, behind the current tab; a foreground tab or a window is a popup.
TEST_F(LifeSpanTest, ALinkSentToABackgroundTabOpensBehindTheCurrentOne) {
  // Only CEF_WOD_NEW_BACKGROUND_TAB becomes an open-url event with the new-tab disposition. Each
  // of the other dispositions adds one popup event and no open-url event.
  const struct {
    cef_window_open_disposition_t disposition;
    const char* event;
  } cases[] = {
      {CEF_WOD_NEW_BACKGROUND_TAB, "open-url"},
      {CEF_WOD_NEW_FOREGROUND_TAB, "popup"},
      {CEF_WOD_NEW_WINDOW, "popup"},
      {CEF_WOD_NEW_POPUP, "popup"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.disposition);
    const size_t popups = process_.UiEvents("popup").size();
    const size_t links = process_.UiEvents("open-url").size();
    EXPECT_FALSE(cef_test::RequestPopup(tab_, "https://link.example/", c.disposition));
    TestBrowserProcess::RunTasks();
    const bool background = std::string(c.event) == "open-url";
    ASSERT_EQ(process_.UiEvents("popup").size(), popups + (background ? 0 : 1));
    ASSERT_EQ(process_.UiEvents("open-url").size(), links + (background ? 1 : 0));
    const std::string event = process_.UiEvents(c.event).back();
    EXPECT_NE(event.find(R"("url":"https://link.example/")"), std::string::npos) << event;
    if (background) {
      EXPECT_NE(event.find(R"("disposition":"new-tab")"), std::string::npos) << event;
    }
  }
}

// The crash event carries the tab id, the termination status and the error code, and the tab stays
// in the handler's tab map.
TEST_F(LifeSpanTest, ATabsRendererCrashIsReportedAndTheTabStays) {
  cef_test::CrashRenderer(tab_, TS_PROCESS_OOM, 7);
  const auto events = process_.UiEvents("tab-crashed");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find("\"tabId\":\"t1\""), std::string::npos) << events[0];
  EXPECT_NE(events[0].find("\"status\":" + std::to_string(TS_PROCESS_OOM)), std::string::npos);
  EXPECT_NE(events[0].find("\"errorCode\":7"), std::string::npos);
  EXPECT_EQ(Peer::Tabs(handler()).count("t1"), 1u);

  // The interface page's own crash is nobody's tab.
  cef_test::CrashRenderer(process_.ui_browser());
  // The interface browser has no tab id, so its crash adds no event.
  EXPECT_EQ(process_.UiEvents("tab-crashed").size(), 1u);
}

// Main frame loads in the interface browser that do not show the interface page are cancelled and
// leave the URL as it was. A query or fragment on the interface URL still counts as the interface
// page, but an extra path character does not.
TEST_F(LifeSpanTest, TheInterfaceBrowserShowsOnlyTheInterfacePage) {
  CefRefPtr<CefFrame> main_frame = process_.ui_browser()->GetMainFrame();
  const std::string interface_url = ResolveUiUrl(std::string());
  ASSERT_TRUE(ShowsInterfacePage(main_frame->GetURL().ToString(), CurrentInterfacePage()));

  const struct {
    std::string url;
    bool allowed;
  } cases[] = {
      {"https://evil.example/", false},
      {"file:///C:/Users/x/Downloads/dropped.html", false},
      {interface_url + "x", false},
      {interface_url + "?open=https%3A%2F%2Fa.example%2F", true},
      {interface_url + "#settings", true},
  };
  for (const auto& c : cases) {
    const std::string before = main_frame->GetURL().ToString();
    main_frame->LoadURL(c.url);
    TestBrowserProcess::RunTasks();
    EXPECT_EQ(main_frame->GetURL().ToString(), c.allowed ? c.url : before) << c.url;
  }

  // Frames inside the interface page and the tabs go anywhere.
  CefRefPtr<CefFrame> sub_frame =
      cef_test::AddSubFrame(process_.ui_browser(), "embed", "https://embed.example/");
  // Only the interface browser's main frame is filtered, so a sub frame and a tab's main frame
  // both navigate.
  sub_frame->LoadURL("https://other.example/");
  tab_->GetMainFrame()->LoadURL("https://other.example/");
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(sub_frame->GetURL().ToString(), "https://other.example/");
  EXPECT_EQ(tab_->GetMainFrame()->GetURL().ToString(), "https://other.example/");
}

// Closing the tab cancels only the request whose browser was the tab, leaving the interface page's
// request unanswered.
TEST_F(LifeSpanTest, MediaRequestsAreCancelledWithTheirBrowserAndWhenClosingBegins) {
  CefRefPtr<RecordingMediaCallback> from_tab(new RecordingMediaCallback());
  CefRefPtr<RecordingMediaCallback> from_interface(new RecordingMediaCallback());
  Peer::AddMediaRequest(handler(), "media-1",
                        {tab_,
                         from_tab,
                         "https://site.example",
                         "media",
                         CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE,
                         {}});
  Peer::AddMediaRequest(handler(), "media-2",
                        {process_.ui_browser(),
                         from_interface,
                         "",
                         "media",
                         CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE,
                         {}});

  handler().CloseTab("t1");
  TestBrowserProcess::RunTasks();
  EXPECT_EQ(from_tab->cancels, 1);
  EXPECT_EQ(from_interface->answers, 0);
  EXPECT_EQ(Peer::MediaRequestCount(handler()), 1u);

  // Closing the window cancels what is left before any page closes.
  cef_test::CloseWindowAsUser(process_.window());
  EXPECT_EQ(from_interface->cancels, 1);
  // The tab's callback was answered once, by its cancel, and not again.
  EXPECT_EQ(from_tab->answers, 1);
  // The window is already closing, so the fixture is told not to close it again, and the loop runs
  // until the process ends.
  closed_ = true;
  tab_ = nullptr;
  EXPECT_TRUE(process_.RunLoopToEnd());
}

}  // namespace
