// Popups of a page in the engine: only what the engine's popup blocker lets
// through is asked of the life-span handler, as in CEF.

#include "tests/engine_test_support.h"

namespace {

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

}  // namespace
