// Popups of a page in the engine: only what the engine's popup blocker lets
// through is asked of the life-span handler, as in CEF, and an allowed
// popup's browser shows the engine's own new page, which keeps its opener.

#include <algorithm>

#include "tests/engine_test_support.h"

namespace {

using engine_test::Click;
using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using engine_test::Only;
using views_test::Px;
using views_test::Tag;

TEST_F(EngineTest, PopupsWithoutAUserGestureAreBlockedBeforeTheHandlerIsAsked) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/popup_flood.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(Evaluate(browser, "window.opened"), "0");

  // A click opens one, which the handler is asked about (and cancels).
  HWND widget = browser->GetHost()->GetWindowHandle();
  const LPARAM point = MAKELPARAM(Px(widget, 100), Px(widget, 40));
  SendMessageW(widget, WM_LBUTTONDOWN, MK_LBUTTON, point);
  SendMessageW(widget, WM_LBUTTONUP, 0, point);
  const std::string asked = "OnBeforePopup " + Tag(browser) + " " + FixtureUrl("/echo?title=tek") +
                            " name= disposition=3 gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, asked); }, kWaitMs))
      << testing::PrintToString(Only(log, {"OnBeforePopup"}));
  EXPECT_EQ(Only(log, {"OnBeforePopup"}).size(), 1u);
  EXPECT_TRUE(
      cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));
}

// The browser other than |opener| once there is one, else null.
CefRefPtr<CefBrowser> PopupOf(CefRefPtr<CefBrowser> opener) {
  for (const CefRefPtr<CefBrowser>& browser : cef_test::GetLiveBrowsers()) {
    if (!browser->IsSame(opener)) return browser;
  }
  return nullptr;
}

class PopupTest : public EngineTest {
 protected:
  // Opens the fixture page, clicks the control at (100, |y|) and waits for
  // the popup's browser to load; null when none did.
  CefRefPtr<CefBrowser> OpenPopup(int y) {
    opener = OpenBrowser(FixtureUrl("/popup_opener.html"));
    if (!WaitForLoad(opener)) return nullptr;
    Click(opener->GetHost()->GetWindowHandle(), 100, y);
    CefRefPtr<CefBrowser> popup;
    cef_test::RunUntil([&] { return (popup = PopupOf(opener)) != nullptr; }, kWaitMs);
    if (!popup || !WaitForLoad(popup)) return nullptr;
    return popup;
  }

  CefRefPtr<CefBrowser> opener;
};

struct PopupCase {
  const char* test_name;
  int y;  // of the control that opens it
  const char* window_name;
  const char* url;
  int disposition;
  bool has_opener;
};

class PopupKinds : public PopupTest, public testing::WithParamInterface<PopupCase> {};

TEST_P(PopupKinds, ThePopupsBrowserShowsTheEnginesPageWithItsOpener) {
  const PopupCase& kind = GetParam();
  client->cancel_popups = false;
  CefRefPtr<CefBrowser> popup = OpenPopup(kind.y);
  ASSERT_TRUE(popup) << testing::PrintToString(log);
  EXPECT_EQ(Only(log, {"OnBeforePopup"}),
            std::vector<std::string>{"OnBeforePopup " + Tag(opener) + " " + FixtureUrl(kind.url) +
                                     " name=" + kind.window_name +
                                     " disposition=" + std::to_string(kind.disposition) +
                                     " gesture=1 main=1"});
  EXPECT_EQ(popup->GetMainFrame()->GetURL().ToString(), FixtureUrl(kind.url));
  // The popup's load was asked about like any page's.
  EXPECT_TRUE(LogHas(log, "OnBeforeBrowse " + Tag(popup) + " " + FixtureUrl(kind.url)));
  EXPECT_FALSE(popup->CanGoBack());
  if (!kind.has_opener) {
    EXPECT_EQ(Evaluate(popup, "window.opener === null"), "true");
    return;
  }
  // Each side reaches the other: the popup's message arrives, and the
  // opener reads the popup's document.
  EXPECT_EQ(Evaluate(popup, "window.opener.postMessage('merhaba', '*'), 'sent'"), "\"sent\"");
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(opener, "window.heard.join()") == "\"merhaba\""; }, kWaitMs));
  EXPECT_EQ(Evaluate(opener, "window.opened.document.title"),
            Evaluate(popup, "document.title"));
}

INSTANTIATE_TEST_SUITE_P(
    Dispositions, PopupKinds,
    testing::Values(
        PopupCase{"Tab", 40, "sekme", "/echo?title=sekme", CEF_WOD_NEW_FOREGROUND_TAB, true},
        PopupCase{"Window", 100, "pencere", "/echo?title=pencere", CEF_WOD_NEW_POPUP, true},
        // A link's new window has no opener (noopener is the default).
        PopupCase{"Link", 160, "", "/echo?title=ba%C4%9F", CEF_WOD_NEW_FOREGROUND_TAB, false},
        // Unnamed windows are asked about before the engine opens them.
        PopupCase{"Unnamed", 260, "", "/echo?title=adsiz", CEF_WOD_NEW_FOREGROUND_TAB, true},
        PopupCase{"BlankWithFeatures", 320, "", "/echo?title=bos", CEF_WOD_NEW_POPUP, true}),
    [](const testing::TestParamInfo<PopupCase>& param) { return std::string(param.param.test_name); });

TEST_F(PopupTest, AFormPostedIntoANewWindowArrivesWithItsBody) {
  client->cancel_popups = false;
  CefRefPtr<CefBrowser> popup = OpenPopup(220);
  ASSERT_TRUE(popup) << testing::PrintToString(log);
  EXPECT_EQ(popup->GetMainFrame()->GetURL().ToString(), FixtureUrl("/submitted"));
  EXPECT_EQ(Evaluate(popup, "document.body.textContent"), "\"alan=değer\"");
}

TEST_F(PopupTest, TheOpenerGoesOnPaintingOnceItsPopupShows) {
  client->cancel_popups = false;
  CefRefPtr<CefBrowser> popup = OpenPopup(40);
  ASSERT_TRUE(popup);
  // The popup takes the focus, as a new window does, and paints.
  SetFocus(popup->GetHost()->GetWindowHandle());
  ASSERT_TRUE(cef_test::RunUntil([&] { return cef_test::EngineFramesShown(popup) > 0; }, kWaitMs));
  // Whatever the opener draws now reaches its view.
  const int shown = cef_test::EngineFramesShown(opener);
  opener->GetMainFrame()->ExecuteJavaScript("document.body.style.background = '#e2402a';", "", 0);
  EXPECT_TRUE(
      cef_test::RunUntil([&] { return cef_test::EngineFramesShown(opener) > shown; }, kWaitMs));
}

TEST_F(PopupTest, ADeniedPopupLeavesNoPageInTheEngineAndItsOpenerGoesOn) {
  opener = OpenBrowser(FixtureUrl("/popup_opener.html"));
  ASSERT_TRUE(WaitForLoad(opener));
  Click(opener->GetHost()->GetWindowHandle(), 100, 100);
  ASSERT_TRUE(cef_test::RunUntil([&] { return !Only(log, {"OnBeforePopup"}).empty(); }, kWaitMs));
  // The opener's script got past window.open, and the engine keeps the
  // opener's page alone.
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(opener, "window.returned.length > 0") == "true"; }, kWaitMs));
  EXPECT_TRUE(cef_test::RunUntil(
      [] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
}

TEST_F(PopupTest, ADeniedUnnamedPopupGivesNullAndLeavesNoPageInTheEngine) {
  opener = OpenBrowser(FixtureUrl("/popup_opener.html"));
  ASSERT_TRUE(WaitForLoad(opener));
  Click(opener->GetHost()->GetWindowHandle(), 100, 260);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(opener, "window.returned") != "\"\""; }, kWaitMs));
  EXPECT_EQ(Evaluate(opener, "window.returned"), "\"null\"");
  EXPECT_EQ(Only(log, {"OnBeforePopup"}),
            std::vector<std::string>{"OnBeforePopup " + Tag(opener) + " " +
                                     FixtureUrl("/echo?title=adsiz") +
                                     " name= disposition=3 gesture=1 main=1"});
  // The blank window that spent the gesture is gone: the engine's targets
  // are the opener's alone.
  EXPECT_TRUE(cef_test::RunUntil(
      [] {
        return cef_test::EngineTargets(kWaitMs) ==
               std::vector<std::string>{FixtureUrl("/popup_opener.html")};
      },
      kWaitMs))
      << testing::PrintToString(cef_test::EngineTargets(kWaitMs));
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
}

struct OneGestureCase {
  const char* test_name;
  bool cancel_popups;
  const char* returned;  // what the page's three window.open calls gave
  size_t browsers;       // the opener's and the popups'
};

class OneGesture : public PopupTest, public testing::WithParamInterface<OneGestureCase> {};

// As in CEF, a popup spends the user's gesture whether the handler allows it
// or not, so one click cannot open a second.
TEST_P(OneGesture, OneClickAsksAboutOnePopupOnly) {
  const OneGestureCase& kind = GetParam();
  client->cancel_popups = kind.cancel_popups;
  opener = OpenBrowser(FixtureUrl("/popup_opener.html"));
  ASSERT_TRUE(WaitForLoad(opener));
  Click(opener->GetHost()->GetWindowHandle(), 100, 400);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(opener, "window.three") != "null"; }, kWaitMs));
  EXPECT_EQ(Evaluate(opener, "window.three"), std::string("\"") + kind.returned + "\"");
  EXPECT_EQ(Only(log, {"OnBeforePopup"}),
            std::vector<std::string>{"OnBeforePopup " + Tag(opener) + " " +
                                     FixtureUrl("/echo?title=uc1") +
                                     " name= disposition=3 gesture=1 main=1"});
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return cef_test::GetLiveBrowsers().size() == kind.browsers; }, kWaitMs));
}

INSTANTIATE_TEST_SUITE_P(
    Popups, OneGesture,
    testing::Values(OneGestureCase{"Denied", true, "null,null,null", 1},
                    OneGestureCase{"Allowed", false, "window,null,null", 2}),
    [](const testing::TestParamInfo<OneGestureCase>& param) { return std::string(param.param.test_name); });


// A link sent into a new tab with a middle click: the request handler, then
// the life-span handler, decide, as for a popup with the user's gesture; the
// engine's own page for it goes, and an allowed popup loads the link. The
// opener stays where it was.
struct LinkTabCase {
  const char* test_name;
  bool cancel_url;    // OnOpenURLFromTab's answer
  bool cancel_popup;  // OnBeforePopup's answer
};

class LinkTabs : public PopupTest, public testing::WithParamInterface<LinkTabCase> {};

TEST_P(LinkTabs, AMiddleClickedLinkIsAskedAboutAndOpensOnlyWhenAllowed) {
  const LinkTabCase& c = GetParam();
  client->cancel_urls_from_tab = c.cancel_url;
  client->cancel_popups = c.cancel_popup;
  const std::string page = FixtureUrl("/popup_opener.html");
  const std::string url = FixtureUrl("/echo?title=orta");
  opener = OpenBrowser(page);
  ASSERT_TRUE(WaitForLoad(opener));
  HWND widget = opener->GetHost()->GetWindowHandle();
  const LPARAM point = MAKELPARAM(Px(widget, 100), Px(widget, 460));
  SendMessageW(widget, WM_MBUTTONDOWN, MK_MBUTTON, point);
  SendMessageW(widget, WM_MBUTTONUP, 0, point);

  const std::string asked = "OnOpenURLFromTab " + Tag(opener) + " " + url + " disposition=" +
                            std::to_string(CEF_WOD_NEW_BACKGROUND_TAB) + " gesture=1 main=1";
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, asked); }, kWaitMs))
      << testing::PrintToString(log);
  const std::vector<std::string> popup_asked =
      c.cancel_url ? std::vector<std::string>{}
                   : std::vector<std::string>{"OnBeforePopup " + Tag(opener) + " " + url +
                                              " name= disposition=" +
                                              std::to_string(CEF_WOD_NEW_BACKGROUND_TAB) +
                                              " gesture=1 main=1"};
  if (c.cancel_url || c.cancel_popup) {
    // The engine's page for the link is gone.
    EXPECT_TRUE(cef_test::RunUntil(
        [&] { return cef_test::EngineTargets(kWaitMs) == std::vector<std::string>{page}; },
        kWaitMs))
        << testing::PrintToString(cef_test::EngineTargets(kWaitMs));
    EXPECT_EQ(Only(log, {"OnBeforePopup"}), popup_asked);
    EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 1u);
  } else {
    CefRefPtr<CefBrowser> popup;
    ASSERT_TRUE(cef_test::RunUntil([&] { return (popup = PopupOf(opener)) != nullptr; }, kWaitMs));
    ASSERT_TRUE(WaitForLoad(popup));
    EXPECT_EQ(Only(log, {"OnBeforePopup"}), popup_asked);
    EXPECT_EQ(popup->GetMainFrame()->GetURL().ToString(), url);
    EXPECT_EQ(Evaluate(popup, "document.title"), "\"orta\"");
    // The engine keeps the opener's page and the popup's, and no other.
    EXPECT_TRUE(cef_test::RunUntil(
        [&] {
          std::vector<std::string> targets = cef_test::EngineTargets(kWaitMs);
          std::sort(targets.begin(), targets.end());
          return targets == std::vector<std::string>{url, page};
        },
        kWaitMs))
        << testing::PrintToString(cef_test::EngineTargets(kWaitMs));
  }
  EXPECT_EQ(opener->GetMainFrame()->GetURL().ToString(), page);
}

INSTANTIATE_TEST_SUITE_P(
    Answers, LinkTabs,
    testing::Values(LinkTabCase{"Allowed", false, false},
                    LinkTabCase{"DeniedAsAPopup", false, true},
                    LinkTabCase{"CancelledByTheRequestHandler", true, false}),
    [](const testing::TestParamInfo<LinkTabCase>& param) {
      return std::string(param.param.test_name);
    });

}  // namespace
