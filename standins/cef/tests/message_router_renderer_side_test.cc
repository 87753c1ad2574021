/*
 * Drives the renderer side of the message router directly, with fake browsers and script contexts
 * and no running runtime. One test feeds context creation and release events and reads back
 * per-browser and total context counts. The other hands the router answer messages and checks
 * which ones it takes. Per the expectations, it takes only well-formed answers that come from the
 * browser process.
 */
#include "include/wrapper/cef_message_router.h"

#include <gtest/gtest.h>

#include "router_fakes.h"

namespace {

using router_fakes::FakeBrowser;

// A bare script context with only reference counting; the three instances below stand for three
// distinct contexts, so the router must tell them apart by identity.
class FakeContext : public CefV8Context {
  IMPLEMENT_REFCOUNTING(FakeContext);
};

TEST(MessageRouterRendererSideTest, CountsLiveScriptContextsPerBrowser) {
  CefRefPtr<CefMessageRouterRendererSide> router =
      CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
  CefRefPtr<FakeBrowser> first = new FakeBrowser(1, nullptr);
  CefRefPtr<FakeBrowser> second = new FakeBrowser(2, nullptr);
  CefRefPtr<CefV8Context> main_context = new FakeContext();
  CefRefPtr<CefV8Context> sub_context = new FakeContext();
  CefRefPtr<CefV8Context> second_context = new FakeContext();

  router->OnContextCreated(first, first->GetMainFrame(), main_context);
  router->OnContextCreated(first, first->sub_frame(), sub_context);
  // The repeated creation for the same context must not add a count, so the first browser stays at
  // 2.
  router->OnContextCreated(first, first->sub_frame(), sub_context);  // told twice: one context
  router->OnContextCreated(second, second->GetMainFrame(), second_context);
  EXPECT_EQ(router->GetContextCount(first), 2);
  // A null browser asks for all browsers together: 2 in the first plus 1 in the second gives 3.
  EXPECT_EQ(router->GetContextCount(nullptr), 3);

  router->OnContextReleased(first, first->sub_frame(), sub_context);
  // The repeated release must not drop the count twice: the first browser goes from 2 to 1 once.
  router->OnContextReleased(first, first->sub_frame(), sub_context);
  EXPECT_EQ(router->GetContextCount(first), 1);
  EXPECT_EQ(router->GetContextCount(second), 1);
}

TEST(MessageRouterRendererSideTest, TakesOnlyAnswersFromTheBrowser) {
  CefRefPtr<CefMessageRouterRendererSide> router =
      CefMessageRouterRendererSide::Create(CefMessageRouterConfig());
  CefRefPtr<FakeBrowser> browser = new FakeBrowser(1, nullptr);

  // An answer carries ints at 0 and 1, then a success flag at 2, then the response string at 3; a
  // failure instead puts an int code at 3 and its message at 4.
  CefRefPtr<CefProcessMessage> success = CefProcessMessage::Create("cefQueryMsg");
  CefRefPtr<CefListValue> args = success->GetArgumentList();
  args->SetInt(0, 4);
  args->SetInt(1, 9);
  args->SetBool(2, true);
  args->SetString(3, "{\"ok\":true}");
  CefRefPtr<CefProcessMessage> failure = CefProcessMessage::Create("cefQueryMsg");
  args = failure->GetArgumentList();
  args->SetInt(0, 4);
  args->SetInt(1, 9);
  args->SetBool(2, false);
  args->SetInt(3, 404);
  args->SetString(4, "Unknown Tavrin native action.");
  CefRefPtr<CefProcessMessage> failure_without_code = failure->Copy();
  // With the code slot turned into a string the failure is malformed, and the last expectations
  // show the router declines it.
  failure_without_code->GetArgumentList()->SetString(3, "404");

  CefRefPtr<CefFrame> frame = browser->GetMainFrame();
  EXPECT_TRUE(router->OnProcessMessageReceived(browser, frame, PID_BROWSER, success));
  EXPECT_TRUE(router->OnProcessMessageReceived(browser, frame, PID_BROWSER, failure));
  // The same well-formed answer is refused when it claims to come from a renderer.
  EXPECT_FALSE(router->OnProcessMessageReceived(browser, frame, PID_RENDERER, success));
  EXPECT_FALSE(router->OnProcessMessageReceived(browser, frame, PID_BROWSER, failure_without_code));
  EXPECT_FALSE(router->OnProcessMessageReceived(browser, frame, PID_BROWSER,
                                                CefProcessMessage::Create("other")));
}

}  // namespace
