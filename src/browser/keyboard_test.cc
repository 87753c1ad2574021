/*
 * Drives TavrinHandler's pre-key handling through a started browser process with one loaded tab,
 * sending raw key-down events. It then reads back what the handler did: whether the key was
 * consumed, the navigation-command events sent to the interface page, the tab's recorded
 * navigations and host calls, zoom levels and the window's fullscreen state.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "browser/tavrin_handler_test_peer.h"
#include "browser/test_browser_process.h"
#include "include/test/cef_test_handlers.h"

namespace {

constexpr uint32_t kCtrl = EVENTFLAG_CONTROL_DOWN;
constexpr uint32_t kShift = EVENTFLAG_SHIFT_DOWN;
constexpr uint32_t kAlt = EVENTFLAG_ALT_DOWN;

// The handler looks only at raw key-down events, so every press is built as one; the other fields
// keep their defaults.
CefKeyEvent Key(int key_code, uint32_t modifiers = 0) {
  CefKeyEvent event;
  event.type = KEYEVENT_RAWKEYDOWN;
  event.windows_key_code = key_code;
  event.modifiers = modifiers;
  return event;
}

class KeyboardTest : public testing::Test {
 protected:
  // The tab browser comes from tasks posted when the tab opens, so those tasks run before it is
  // looked up, and its load is finished so that later navigations are recorded after a completed
  // page.
  void SetUp() override {
    ASSERT_TRUE(process_.Start());
    TavrinHandlerTestPeer::SetLayout(process_.handler(), CefRect(0, 80, 600, 400), true);
    ASSERT_TRUE(process_.handler().OpenUrlInTab("t", "https://a.example/", /*activate=*/true));
    TestBrowserProcess::RunTasks();
    tab_ = process_.TabBrowser("t");
    ASSERT_TRUE(tab_);
    ASSERT_TRUE(cef_test::FinishLoad(tab_));
  }
  void TearDown() override {
    tab_ = nullptr;
    EXPECT_TRUE(process_.CloseAsUserAndRunLoop());
    process_.Shutdown();
  }

  // The handler never sets is_keyboard_shortcut, so every press expects it false; the return value
  // says whether the handler consumed the key.
  bool Press(CefRefPtr<CefBrowser> browser, int key, uint32_t modifiers = 0) {
    const cef_test::PreKeyResult result = cef_test::SendPreKeyEvent(browser, Key(key, modifiers));
    EXPECT_FALSE(result.is_keyboard_shortcut);
    return result.consumed;
  }

  std::vector<std::string> Commands() {
    std::vector<std::string> commands;
    for (const std::string& event : process_.UiEvents("navigation-command")) {
      const size_t start = event.find("\"command\":\"");
      if (start == std::string::npos) continue;
      // The marker "command":" is 11 characters long, so the value starts just past it and ends at
      // the next quote.
      const size_t value = start + 11;
      commands.push_back(event.substr(value, event.find('"', value) - value));
    }
    return commands;
  }

  std::vector<std::string> NavigationKinds() {
    std::vector<std::string> kinds;
    for (const auto& navigation : cef_test::GetNavigations(tab_)) kinds.push_back(navigation.kind);
    return kinds;
  }

  TestBrowserProcess process_;
  CefRefPtr<CefBrowser> tab_;
};

TEST_F(KeyboardTest, InterfaceShortcutsBecomeNavigationCommands) {
  EXPECT_TRUE(Press(tab_, 'L', kCtrl));
  EXPECT_TRUE(Press(tab_, 'T', kCtrl));
  EXPECT_TRUE(Press(tab_, 'T', kCtrl | kShift));
  EXPECT_TRUE(Press(tab_, 'W', kCtrl));
  EXPECT_TRUE(Press(tab_, 9, kCtrl));
  EXPECT_TRUE(Press(tab_, 9, kCtrl | kShift));
  EXPECT_TRUE(Press(tab_, '3', kCtrl));
  EXPECT_TRUE(Press(tab_, 36, kAlt));
  EXPECT_EQ(Commands(),
            (std::vector<std::string>{"focus-address", "new-tab", "reopen-tab", "close-tab",
                                      "next-tab", "previous-tab", "activate-tab-3", "home"}));
}

// Ctrl+Alt is how AltGr arrives, so these characters must reach the page in both the tab and the
// interface browser, with no commands sent and no zoom change.
TEST_F(KeyboardTest, AltGrCharactersReachThePage) {
  for (int key : {int{'7'}, int{'8'}, int{'9'}, int{'0'}, int{'3'}, int{'4'}, int{'T'}}) {
    EXPECT_FALSE(Press(tab_, key, kCtrl | kAlt)) << key;
    EXPECT_FALSE(Press(process_.ui_browser(), key, kCtrl | kAlt)) << key;
  }
  EXPECT_TRUE(Commands().empty());
  EXPECT_EQ(tab_->GetHost()->GetZoomLevel(), 0.0);
}

TEST_F(KeyboardTest, PageShortcutsActOnTheTab) {
  EXPECT_TRUE(Press(tab_, 'R', kCtrl));
  EXPECT_TRUE(Press(tab_, 116, kShift));          // Shift+F5: a normal reload
  EXPECT_TRUE(Press(tab_, 116, kCtrl | kShift));  // ignoring the cache
  EXPECT_TRUE(Press(tab_, 'P', kCtrl));
  const std::vector<std::string> kinds = NavigationKinds();
  ASSERT_GE(kinds.size(), 3u);
  EXPECT_EQ(std::vector<std::string>(kinds.end() - 3, kinds.end()),
            (std::vector<std::string>{"reload", "reload", "reload-ignore-cache"}));
  size_t prints = 0;
  for (const auto& call : cef_test::GetHostCalls(tab_)) prints += call.name == "Print";
  EXPECT_EQ(prints, 1u);
}

// Zoom moves in steps of 0.5 and stops at 5.0, and the press is still consumed at the limit; only
// the main row's 0 resets it.
TEST_F(KeyboardTest, TabZoomStepsAndStopsAtFive) {
  CefRefPtr<CefBrowserHost> host = tab_->GetHost();
  EXPECT_TRUE(Press(tab_, 187, kCtrl));
  EXPECT_EQ(host->GetZoomLevel(), 0.5);
  host->SetZoomLevel(5.0);
  EXPECT_TRUE(Press(tab_, 107, kCtrl));  // still consumed at the top
  EXPECT_EQ(host->GetZoomLevel(), 5.0);
  EXPECT_TRUE(Press(tab_, 189, kCtrl));
  EXPECT_EQ(host->GetZoomLevel(), 4.5);
  EXPECT_TRUE(Press(tab_, '0', kCtrl));
  EXPECT_EQ(host->GetZoomLevel(), 0.0);
  EXPECT_FALSE(Press(tab_, 96, kCtrl));  // the keypad's 0
}

// In the interface browser any zoom key sets the level back to 0 instead of stepping, and every
// other shortcut passes to its page.
TEST_F(KeyboardTest, InterfaceCatchesOnlyItsZoomKeys) {
  CefRefPtr<CefBrowser> ui = process_.ui_browser();
  ui->GetHost()->SetZoomLevel(2.0);
  EXPECT_TRUE(Press(ui, 187, kCtrl));
  EXPECT_EQ(ui->GetHost()->GetZoomLevel(), 0.0);
  EXPECT_TRUE(Press(ui, 109, kCtrl | kShift));
  EXPECT_EQ(ui->GetHost()->GetZoomLevel(), 0.0);
  EXPECT_FALSE(Press(ui, 'T', kCtrl));
  EXPECT_FALSE(Press(ui, 116));
  EXPECT_TRUE(Commands().empty());
}

// With only the first page in history, back is refused. After a second load there is still nothing
// ahead, so forward is refused too, and back then goes through.
TEST_F(KeyboardTest, BackAndForwardOnlyWithHistory) {
  EXPECT_FALSE(Press(tab_, 37, kAlt));
  tab_->GetMainFrame()->LoadURL("https://a.example/second");
  TestBrowserProcess::RunTasks();
  ASSERT_TRUE(cef_test::FinishLoad(tab_));
  EXPECT_FALSE(Press(tab_, 39, kAlt));
  EXPECT_TRUE(Press(tab_, 37, kCtrl | kAlt));  // AltGr+Left goes back too
  EXPECT_EQ(NavigationKinds().back(), "back");
}

TEST_F(KeyboardTest, FullscreenKeys) {
  EXPECT_FALSE(Press(tab_, 27));  // Escape outside fullscreen is the page's
  EXPECT_TRUE(Press(tab_, 122));
  EXPECT_TRUE(process_.window()->IsFullscreen());
  EXPECT_TRUE(Press(tab_, 122, kCtrl));
  EXPECT_FALSE(process_.window()->IsFullscreen());

  // A page entering fullscreen takes the window with it; Escape then leaves both, which it does
  // only while the page is fullscreen.
  cef_test::SetPageFullscreen(tab_, true);
  ASSERT_TRUE(process_.window()->IsFullscreen());
  EXPECT_TRUE(Press(tab_, 27));
  EXPECT_FALSE(tab_->GetHost()->IsFullscreen());
  EXPECT_FALSE(process_.window()->IsFullscreen());
}

// A key-up event, and a key with no shortcut, both pass through.
TEST_F(KeyboardTest, OtherEventsAndBrowsersPassUntouched) {
  CefKeyEvent key_up = Key('T', kCtrl);
  key_up.type = KEYEVENT_KEYUP;
  EXPECT_FALSE(cef_test::SendPreKeyEvent(tab_, key_up).consumed);
  EXPECT_FALSE(Press(tab_, 'A'));

  // DevTools have no role.
  tab_->GetHost()->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint());
  TestBrowserProcess::RunTasks();
  const std::vector<CefRefPtr<CefBrowser>> browsers = cef_test::GetLiveBrowsers();
  // The interface, the tab and its DevTools are the three live browsers. The DevTools browser is
  // neither the interface nor a tab, so its Ctrl+T is not caught.
  ASSERT_EQ(browsers.size(), 3u);
  EXPECT_FALSE(Press(browsers.back(), 'T', kCtrl));
  EXPECT_TRUE(Commands().empty());
}

}  // namespace
