// How a page of the engine is shown: zoomed as the browser's zoom level
// asks, and its fullscreen reported to the display handler.

#include <cmath>

#include "tests/engine_test_support.h"

namespace {

using engine_test::Click;
using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using views_test::Px;
using views_test::Tag;

// The render widget's pixel at a point in DIP, as the screen shows it: red
// (the fixture's block) or not.
bool RedAt(HWND widget, int x_dip, int y_dip) {
  HDC dc = GetDC(widget);
  const COLORREF colour = GetPixel(dc, Px(widget, x_dip), Px(widget, y_dip));
  ReleaseDC(widget, dc);
  return GetRValue(colour) > 0xc0 && GetGValue(colour) < 0x80 && GetBValue(colour) < 0x60;
}

TEST_F(EngineTest, TheZoomLevelLaysThePageOutInLargerCssPixels) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/plain.html"));
  CefRefPtr<CefBrowser> other = OpenBrowser(FixtureUrl("/plain.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  ASSERT_TRUE(WaitForLoad(other));
  const double scale = std::stod(Evaluate(browser, "devicePixelRatio"));
  ASSERT_EQ(Evaluate(browser, "innerWidth"), "800");

  // Each level is a factor of 1.2, up and down, as in a desktop browser.
  struct Case {
    double level;
    const char* width;  // the view's 800 DIP in CSS pixels
  };
  for (const Case& zoom : {Case{1.0, "667"}, Case{-1.0, "960"}, Case{2.0, "556"}}) {
    SCOPED_TRACE(zoom.level);
    browser->GetHost()->SetZoomLevel(zoom.level);
    EXPECT_EQ(browser->GetHost()->GetZoomLevel(), zoom.level);
    EXPECT_TRUE(cef_test::RunUntil(
        [&] { return Evaluate(browser, "innerWidth") == zoom.width; }, kWaitMs))
        << Evaluate(browser, "innerWidth");
    EXPECT_NEAR(std::stod(Evaluate(browser, "devicePixelRatio")),
                scale * std::pow(1.2, zoom.level), 0.01);
  }

  // A click lands where the zoomed page shows it.
  Evaluate(browser,
           "addEventListener('mousedown', (e) => window.clicked = [e.clientX, e.clientY]); 1");
  Click(browser->GetHost()->GetWindowHandle(), 144, 72);  // at zoom 1.44
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "String(window.clicked)") != "\"undefined\""; }, kWaitMs));
  EXPECT_EQ(Evaluate(browser, "String(window.clicked)"), "\"100,50\"");

  // The other browser keeps its own zoom.
  EXPECT_EQ(Evaluate(other, "innerWidth"), "800");

  // Back at 0, the page is as it was.
  browser->GetHost()->SetZoomLevel(0.0);
  EXPECT_TRUE(cef_test::RunUntil([&] { return Evaluate(browser, "innerWidth") == "800"; },
                                 kWaitMs));
  EXPECT_NEAR(std::stod(Evaluate(browser, "devicePixelRatio")), scale, 0.001);
}

TEST_F(EngineTest, AZoomedPageIsShownLarger) {
  // A block of 100 CSS pixels: 100 DIP at zoom 0, 120 DIP at level 1.
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/block.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  HWND widget = browser->GetHost()->GetWindowHandle();
  ASSERT_TRUE(cef_test::RunUntil([&] { return RedAt(widget, 90, 50); }, kWaitMs));
  EXPECT_FALSE(RedAt(widget, 110, 50));
  browser->GetHost()->SetZoomLevel(1.0);
  EXPECT_TRUE(cef_test::RunUntil([&] { return RedAt(widget, 110, 50); }, kWaitMs));
  EXPECT_FALSE(RedAt(widget, 130, 50));
}

TEST_F(EngineTest, ThePagesFullscreenIsReportedBothWays) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/fullscreen.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string entered = "OnFullscreenModeChange " + Tag(browser) + " 1";
  const std::string left = "OnFullscreenModeChange " + Tag(browser) + " 0";
  HWND widget = browser->GetHost()->GetWindowHandle();

  // The page asks, on a click.
  Click(widget, 100, 40);
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, entered); }, kWaitMs));
  EXPECT_TRUE(browser->GetHost()->IsFullscreen());
  EXPECT_EQ(Evaluate(browser, "document.fullscreenElement === document.documentElement"), "true");

  // The browser leaves it (Escape in the application): the page leaves too.
  browser->GetHost()->ExitFullscreen(true);
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, left); }, kWaitMs));
  EXPECT_FALSE(browser->GetHost()->IsFullscreen());
  EXPECT_EQ(Evaluate(browser, "document.fullscreenElement"), "null");

  // The page leaves it itself.
  log.clear();
  Click(widget, 100, 40);
  ASSERT_TRUE(cef_test::RunUntil([&] { return LogHas(log, entered); }, kWaitMs));
  Evaluate(browser, "document.exitFullscreen().then(() => 1)");
  EXPECT_TRUE(cef_test::RunUntil([&] { return LogHas(log, left); }, kWaitMs));
}

}  // namespace
