// A browser's mute silences its page in the engine: the engine's tab is
// muted, whatever the page does.

#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;

// Waits until the engine says |browser|'s page is |muted|.
bool WaitForEngineMute(CefRefPtr<CefBrowser> browser, bool muted) {
  return cef_test::RunUntil([&] { return cef_test::EngineAudioMuted(browser, kWaitMs) == muted; },
                            kWaitMs);
}

TEST_F(EngineTest, AMutedBrowsersPageIsMutedInTheEngineUntilUnmuted) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/sound.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_EQ(cef_test::EngineAudioMuted(browser, kWaitMs), false);

  browser->GetHost()->SetAudioMuted(true);
  EXPECT_TRUE(browser->GetHost()->IsAudioMuted());
  EXPECT_EQ(cef_test::EngineAudioMuted(browser, kWaitMs), true);
  // The page cannot bring its sound back, nor does a new document.
  EXPECT_EQ(Evaluate(browser, "playLouder()"), "true");
  const size_t before = log.size();
  browser->GetMainFrame()->LoadURL(FixtureUrl("/echo?title=sonraki"));
  ASSERT_TRUE(WaitForLoad(browser, before));
  EXPECT_EQ(cef_test::EngineAudioMuted(browser, kWaitMs), true);

  // A browser made later is heard; the muted one stays muted.
  CefRefPtr<CefBrowser> later = OpenBrowser(FixtureUrl("/sound.html"));
  ASSERT_TRUE(WaitForLoad(later));
  EXPECT_FALSE(later->GetHost()->IsAudioMuted());
  EXPECT_EQ(cef_test::EngineAudioMuted(later, kWaitMs), false);
  EXPECT_EQ(cef_test::EngineAudioMuted(browser, kWaitMs), true);

  browser->GetHost()->SetAudioMuted(false);
  EXPECT_FALSE(browser->GetHost()->IsAudioMuted());
  EXPECT_EQ(cef_test::EngineAudioMuted(browser, kWaitMs), false);
}

TEST_F(EngineTest, AMuteAskedBeforeThePageExistsIsAppliedOnceItDoes) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/sound.html"));
  // The engine has not made the page yet.
  ASSERT_EQ(cef_test::EngineAudioMuted(browser, 0), std::nullopt);
  browser->GetHost()->SetAudioMuted(true);
  ASSERT_TRUE(WaitForLoad(browser));
  EXPECT_TRUE(WaitForEngineMute(browser, true));
}

// On a busy machine the worker's script may run after the runtime has
// reached the worker: a mute asked meanwhile waits for it.
TEST_F(EngineTest, AMuteAskedBeforeTheExtensionsScriptHasRunIsApplied) {
  cef_test::SetEngineExtensionScriptDelay(1500);
  struct Reset {
    ~Reset() { cef_test::SetEngineExtensionScriptDelay(0); }
  } reset;
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/sound.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  browser->GetHost()->SetAudioMuted(true);
  EXPECT_TRUE(WaitForEngineMute(browser, true));
}

}  // namespace
