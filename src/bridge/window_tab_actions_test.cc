/*
 * Tests the bridge's window and tab requests sent from the interface browser. Each request is a
 * JSON string passed to Ask, and its answer is compared with kOk or kNotOk. The effect is then
 * read back through test peers, the fake browser's navigation and host-call logs, the clipboard
 * and the interface events the process recorded. Layout requests are checked for clamping and for
 * the revision they raise, and context menu commands for acting only once on a stored menu.
 */
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "browser/layout_math.h"
#include "common/clipboard_test_support.h"

namespace {

class WindowTabActionsTest : public BridgeTest {
 protected:
  CefRect Content() { return BridgeTestPeer::ContentBounds(handler()); }
  // Opens an active tab and returns its browser, or null if no tab exists under |id|. |id| and
  // |url| are spliced into the JSON unescaped, so they must hold no quotes or backslashes.
  CefRefPtr<CefBrowser> OpenTab(const std::string& id, const std::string& url) {
    EXPECT_EQ(Ask(ui(), R"({"action":"createTab","tabId":")" + id + R"(","url":")" + url +
                            R"(","active":true})"),
              kOk);
    return process_.TabBrowser(id);
  }
};

TEST_F(WindowTabActionsTest, SetLayoutClampsAndCountsEveryCall) {
  struct Case {
    const char* request;
    CefRect expected;
  };
  // Each row pairs a request with the bounds it must leave. Row one: x -50 rises to 0, width 0
  // rises to 1 and height 20000 falls to 16384. Row two: missing fields give 0, 0, 1, 1. Row
  // three: 0.4 and 100.4 round to 0 and 100, 2.5 rounds to 3, and height -3 becomes 1. Row four:
  // the int-max x stops at kLayoutCoordinateLimit, while the 1e300 y and width end at 0 and 1.
  const Case cases[] = {
      {R"({"action":"setLayout","x":-50,"y":10,"width":0,"height":20000})", {0, 10, 1, 16384}},
      {R"({"action":"setLayout"})", {0, 0, 1, 1}},
      {R"({"action":"setLayout","x":0.4,"y":2.5,"width":100.4,"height":-3})", {0, 3, 100, 1}},
      {R"({"action":"setLayout","x":2147483647,"y":1e300,"width":1e300,"height":300})",
       {static_cast<int>(kLayoutCoordinateLimit), 0, 1, 300}},
  };
  int calls = 0;
  for (const Case& c : cases) {
    EXPECT_EQ(Ask(ui(), c.request), kOk) << c.request;
    ++calls;
    EXPECT_EQ(Content(), c.expected) << c.request;
  }
  CefRefPtr<CefDictionaryValue> state = AskForDictionary(ui(), R"({"action":"getRuntimeState"})");
  ASSERT_TRUE(state);
  // The revision equals the number of setLayout requests, so each request raises it by one whether
  // or not its values were clamped.
  EXPECT_EQ(state->GetDouble("layoutRevision"), calls);
}

TEST_F(WindowTabActionsTest, SetLayoutWithoutFieldsHidesEveryTab) {
  EXPECT_EQ(Ask(ui(), R"({"action":"setLayout","x":5,"y":5,"width":400,"height":300,)"
                      R"("visible":true})"),
            kOk);
  CefRefPtr<CefBrowser> tab = OpenTab("a", "https://a.example/");
  ASSERT_TRUE(tab);
  EXPECT_TRUE(CefBrowserView::GetForBrowser(tab)->IsVisible());
  EXPECT_EQ(Ask(ui(), R"({"action":"setLayout"})"), kOk);
  // The bare request carries no visible field, and the tab's overlay ends up hidden.
  EXPECT_FALSE(TavrinHandlerTestPeer::Tabs(handler()).at("a").overlay->IsVisible());
}

TEST_F(WindowTabActionsTest, TabActions) {
  CefRefPtr<CefBrowser> tab = OpenTab("a", "https://a.example/");
  ASSERT_TRUE(tab);
  struct Case {
    const char* request;
    const char* answer;
  };
  // Every row leaves the tab's history alone. A javascript URL and an id with a space are refused.
  // Unknown ids fail for goBack, reload, stop and setTabMuted, while closeTab and activateTab of
  // such an id still answer kOk.
  const Case cases[] = {
      {R"({"action":"navigate","tabId":"a","url":"javascript:void%200"})", kNotOk},
      {R"({"action":"navigate","tabId":"bad id","url":"https://b.example/"})", kNotOk},
      {R"({"action":"goBack","tabId":"a"})", kOk},  // no history: nothing happens
      {R"({"action":"goForward","tabId":"a"})", kOk},
      {R"({"action":"goBack","tabId":"none"})", kNotOk},
      {R"({"action":"reload","tabId":"none"})", kNotOk},
      {R"({"action":"stop","tabId":"none"})", kNotOk},
      {R"({"action":"setTabMuted","tabId":"none","muted":true})", kNotOk},
      {R"({"action":"setTabMuted","tabId":"a","muted":true})", kOk},
      {R"({"action":"closeTab","tabId":"none"})", kOk},
      {R"({"action":"activateTab","tabId":"none"})", kOk},
  };
  const size_t navigations_before = cef_test::GetNavigations(tab).size();
  for (const Case& c : cases) EXPECT_EQ(Ask(ui(), c.request), c.answer) << c.request;
  EXPECT_EQ(cef_test::GetNavigations(tab).size(), navigations_before);
  EXPECT_TRUE(tab->GetHost()->IsAudioMuted());

  // A real navigation creates history, and goBack then returns the main frame to the first URL.
  EXPECT_EQ(Ask(ui(), R"({"action":"navigate","tabId":"a","url":"https://a.example/two"})"), kOk);
  EXPECT_EQ(tab->GetMainFrame()->GetURL().ToString(), "https://a.example/two");
  EXPECT_EQ(Ask(ui(), R"({"action":"goBack","tabId":"a"})"), kOk);
  EXPECT_EQ(tab->GetMainFrame()->GetURL().ToString(), "https://a.example/");

  EXPECT_EQ(Ask(ui(), R"({"action":"closeTab","tabId":"a"})"), kOk);
  EXPECT_TRUE(TavrinHandlerTestPeer::Tabs(handler()).empty());
}

TEST_F(WindowTabActionsTest, WindowThemeAndLanguage) {
  // The title bar's attribute as it was set: window, attribute, value, size.
  struct AttributeCall {
    HWND window;
    DWORD attribute;
    int value;
    DWORD size;
  };
  // Records every call the handler makes to the injected setter. next_result is what each call
  // answers, so the test can make the attribute fail.
  std::vector<AttributeCall> calls;
  HRESULT next_result = S_OK;
  BridgeTestPeer::SetWindowAttributeSetter(
      handler(), [&](HWND window, DWORD attribute, const void* value, DWORD size) {
        calls.push_back({window, attribute, *static_cast<const int*>(value), size});
        return next_result;
      });

  // A theme spelled with a capital is refused before anything changes: the theme stays light, the
  // language stays tr and no attribute is set.
  EXPECT_EQ(Ask(ui(), R"({"action":"setWindowTheme","theme":"Dark","language":"en"})"), kNotOk);
  EXPECT_FALSE(BridgeTestPeer::DarkTheme(handler()));
  EXPECT_EQ(BridgeTestPeer::UiLanguage(handler()), "tr");
  EXPECT_TRUE(calls.empty());

  EXPECT_EQ(Ask(ui(), R"({"action":"setWindowTheme","theme":"dark","language":"en"})"), kOk);
  EXPECT_TRUE(BridgeTestPeer::DarkTheme(handler()));
  EXPECT_EQ(BridgeTestPeer::UiLanguage(handler()), "en");
  // The call targets the process's top-level window and passes a 4-byte int, 1 for dark.
  ASSERT_EQ(calls.size(), 1u);
  EXPECT_EQ(calls[0].window, process_.window_handle());
  EXPECT_EQ(calls[0].attribute, 20u);  // DWMWA_USE_IMMERSIVE_DARK_MODE
  EXPECT_EQ(calls[0].value, 1);
  EXPECT_EQ(calls[0].size, 4u);

  // The answer says whether the title bar took the attribute; the theme and
  // language are kept either way.
  next_result = E_FAIL;
  // Here the answer is kNotOk, yet the light theme took effect and the attribute was still sent,
  // with 0. The language ends as tr after EN.
  EXPECT_EQ(Ask(ui(), R"({"action":"setWindowTheme","theme":"light","language":"EN"})"), kNotOk);
  EXPECT_FALSE(BridgeTestPeer::DarkTheme(handler()));
  EXPECT_EQ(BridgeTestPeer::UiLanguage(handler()), "tr");
  ASSERT_EQ(calls.size(), 2u);
  EXPECT_EQ(calls[1].value, 0);
}

TEST_F(WindowTabActionsTest, MinimiseAndToggleMaximise) {
  CefRefPtr<CefWindow> window = process_.window();
  EXPECT_EQ(Ask(ui(), R"({"action":"toggleMaximizeWindow"})"), kOk);
  // The first toggle maximises and the second restores.
  EXPECT_TRUE(window->IsMaximized());
  EXPECT_EQ(Ask(ui(), R"({"action":"toggleMaximizeWindow"})"), kOk);
  EXPECT_FALSE(window->IsMaximized());
  EXPECT_EQ(Ask(ui(), R"({"action":"minimizeWindow"})"), kOk);
  EXPECT_TRUE(window->IsMinimized());
}

TEST_F(WindowTabActionsTest, ContextMenuCommandRunsOnceOnTheStoredMenu) {
  CefRefPtr<CefBrowser> tab = OpenTab("a", "https://a.example/");
  ASSERT_TRUE(tab);
  // Some history to go back and forth in.
  EXPECT_EQ(Ask(ui(), R"({"action":"navigate","tabId":"a","url":"https://a.example/two"})"), kOk);
  ASSERT_TRUE(tab->CanGoBack());
  // Builds a stored menu for the tab with |link|, the tab's page URL, a data: image source and the
  // point 12, 34 that inspect must pass on.
  const auto menu = [&](const std::string& link) {
    ContextMenuState state;
    state.browser = tab;
    state.frame = tab->GetMainFrame();
    state.linkUrl = link;
    state.pageUrl = "https://a.example/";
    state.sourceUrl = "data:image/png;base64,AA==";
    state.x = 12;
    state.y = 34;
    return state;
  };
  struct Case {
    const char* command;
    const char* link;
    const char* answer;
  };
  // Commands that do their work answer kOk. save-image with a data: source, copy-link to a mailto
  // link, open-link-new-tab to an ftp link and an unknown name answer kNotOk.
  const Case cases[] = {
      {"back", "", kOk},
      {"forward", "", kOk},
      {"reload", "", kOk},
      {"cut", "", kOk},
      {"copy", "", kOk},
      {"paste", "", kOk},
      {"select-all", "", kOk},
      {"copy-link", "https://link.example/c?d=1", kOk},
      {"save-page", "", kOk},
      {"save-image", "", kNotOk},
      {"copy-link", "mailto:a@b.example", kNotOk},
      {"open-link-new-tab", "https://link.example/x", kOk},
      {"open-link-new-tab", "ftp://link.example/x", kNotOk},
      {"print", "", kOk},
      {"inspect", "", kOk},
      {"unknown", "", kNotOk},
  };
  for (const Case& c : cases) {
    // The menu is stored again before each command because a command uses it up.
    BridgeTestPeer::SetContextMenu(handler(), menu(c.link));
    const std::string request =
        std::string(R"({"action":"contextMenuCommand","command":")") + c.command + "\"}";
    EXPECT_EQ(Ask(ui(), request), c.answer) << c.command << " " << c.link;
    // The state serves one command only.
    EXPECT_EQ(Ask(ui(), request), kNotOk) << c.command;
  }
  std::vector<std::string> host_calls;
  for (const cef_test::HostCall& call : cef_test::GetHostCalls(tab)) {
    std::string text = call.name;
    for (const std::string& arg : call.args) text += " " + arg;
    host_calls.push_back(text);
  }
  // Only commands that reach the host appear, in order. save-page downloads the stored page URL,
  // and inspect opens at the stored point.
  EXPECT_EQ(host_calls, (std::vector<std::string>{"Cut", "Copy", "Paste", "SelectAll",
                                                  "StartDownload https://a.example/", "Print",
                                                  "ShowDevTools 12 34"}));
  std::vector<std::string> moves;
  for (const cef_test::Navigation& navigation : cef_test::GetNavigations(tab)) {
    if (navigation.kind != "load") moves.push_back(navigation.kind);
  }
  EXPECT_EQ(moves, (std::vector<std::string>{"back", "forward", "reload"}));
  EXPECT_EQ(ReadClipboardText(), L"https://link.example/c?d=1");
  const auto events = process_.UiEvents("open-url");
  ASSERT_EQ(events.size(), 1u);
  EXPECT_NE(events[0].find(R"("disposition":"new-tab")"), std::string::npos);
  EXPECT_NE(events[0].find(R"("url":"https://link.example/x")"), std::string::npos);

  // Without a stored menu every command answers false.
  EXPECT_EQ(Ask(ui(), R"({"action":"contextMenuCommand","command":"reload"})"), kNotOk);
}

// The association page cannot be launched here, so the settings page is the
// fallback, and whether it opened is the answer.
TEST_F(WindowTabActionsTest, DefaultAppsSettingsFallBackToTheSettingsPage) {
  // Runs once with a shell that opens the page and once with one that fails. The answer follows
  // the shell's result, and exactly one open is asked for either way.
  for (const bool opens : {true, false}) {
    shell_calls_.clear();
    HandlersTestPeer::SetShellOpen(
        handler(), [this, opens](const std::wstring& file, const std::wstring& params) {
          shell_calls_.emplace_back(file, params);
          return opens;
        });
    EXPECT_EQ(Ask(ui(), R"({"action":"openDefaultAppsSettings"})"), opens ? kOk : kNotOk);
    EXPECT_EQ(
        shell_calls_,
        (std::vector<std::pair<std::wstring, std::wstring>>{{L"ms-settings:defaultapps", L""}}));
  }
}

TEST_F(WindowTabActionsTest, CloseWindowAnswersFirstThenClosesEverything) {
  // SendQuery exposes every answer to the query, which shows that exactly one kOk came back before
  // the loop ran to its end.
  const cef_test::QueryId id =
      cef_test::SendQuery(ui(), ui()->GetMainFrame(), R"({"action":"closeWindow"})");
  const std::vector<cef_test::QueryAnswer> answers = cef_test::GetAnswers(id);
  ASSERT_EQ(answers.size(), 1u);
  EXPECT_EQ(answers[0].response.ToString(), kOk);
  EXPECT_TRUE(process_.RunLoopToEnd());
  closed_ = true;
  EXPECT_TRUE(cef_test::GetLiveBrowsers().empty());
}

}  // namespace
