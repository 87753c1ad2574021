// DevTools of a page of the engine: the engine's own front end, attached to
// the page, with the element at the asked point selected.

#include <cmath>

#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;

// The id of the element the front end's Elements panel has selected, read
// through the front end's own modules.
constexpr char kSelectedElement[] = R"((async () => {
  const SDK = await import('./core/sdk/sdk.js');
  const UI = await import('./ui/legacy/legacy.js');
  const node = UI.Context.Context.instance().flavor(SDK.DOMModel.DOMNode);
  return node ? node.getAttribute('id') || node.nodeName() : null;
})())";

// The text of the front end's document, shadow trees included.
constexpr char kFrontEndText[] = R"((() => {
  const parts = [];
  const walk = (node) => {
    if (node.nodeType === Node.TEXT_NODE) parts.push(node.data);
    if (node.shadowRoot) walk(node.shadowRoot);
    for (const child of node.childNodes) walk(child);
  };
  walk(document);
  return parts.join(' ');
})())";

TEST_F(EngineTest, DevToolsShowTheEnginesFrontEndOnThePageWithTheElementAtThePoint) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/inspect.html"));
  ASSERT_TRUE(WaitForLoad(browser));
  CefRefPtr<CefBrowserHost> host = browser->GetHost();

  host->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(), CefPoint(250, 50));
  ASSERT_TRUE(host->HasDevTools());
  ASSERT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
  CefRefPtr<CefBrowser> devtools = cef_test::GetLiveBrowsers().back();
  // The front end is attached to this page: its Elements panel shows the
  // page's elements, the one at the point selected. The front end is a large
  // application, which loads, attaches and asks for the element first: at
  // load 90 that took up to 100 s, its load alone up to 64 s.
  constexpr int kFrontEndWaitMs = 5 * kWaitMs;
  ASSERT_TRUE(cef_test::RunUntil([&] { return Evaluate(devtools, kSelectedElement) == "\"second\""; },
                                 kFrontEndWaitMs))
      << Evaluate(devtools, kSelectedElement);
  const std::string text = Evaluate(devtools, kFrontEndText);
  for (const char* shown : {"First box", "Second box", "Third box"}) {
    EXPECT_NE(text.find(shown), std::string::npos) << shown;
  }

  // Open DevTools inspect another element; the point is in DIP of the view,
  // which a zoomed page shows larger.
  host->SetZoomLevel(2.0);
  const double zoom = std::pow(1.2, 2.0);
  host->ShowDevTools(CefWindowInfo(), nullptr, CefBrowserSettings(),
                     CefPoint(static_cast<int>(250 * zoom), static_cast<int>(250 * zoom)));
  EXPECT_EQ(cef_test::GetLiveBrowsers().size(), 2u);
  EXPECT_TRUE(cef_test::RunUntil([&] { return Evaluate(devtools, kSelectedElement) == "\"third\""; },
                                 kWaitMs))
      << Evaluate(devtools, kSelectedElement);

  host->CloseDevTools();
  EXPECT_TRUE(cef_test::RunUntil([&] { return !host->HasDevTools(); }, kWaitMs));
  EXPECT_TRUE(cef_test::RunUntil([] { return cef_test::GetLiveBrowsers().size() == 1; }, kWaitMs));
  EXPECT_TRUE(cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; },
                                 kWaitMs));
}

}  // namespace
