#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bridge/bridge_test_support.h"
#include "bridge/ui_event_script.h"

namespace {

CefRefPtr<CefDictionaryValue> Event(double number) {
  CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
  event->SetString("type", "x");
  event->SetString("text", "a\"b</script>\u2028");
  event->SetDouble("number", number);
  return event;
}

TEST(UiEventScriptTest, WrapsTheJsonOrGivesNothing) {
  EXPECT_EQ(BuildUiEventScript(Event(0.5)),
            "window.dispatchEvent(new CustomEvent('tavrin-cef-event',{detail:"
            R"({"number":0.5,"text":"a\"b\u003C/script>\u2028","type":"x"})"
            "}));");
  EXPECT_EQ(BuildUiEventScript(Event(std::nan(""))), "");
  EXPECT_EQ(BuildUiEventScript(nullptr), "");
  // The script takes the event's data; a spent dictionary is not sent again.
  CefRefPtr<CefDictionaryValue> event = Event(1);
  BuildUiEventScript(event);
  EXPECT_EQ(BuildUiEventScript(event), "");
}

using UiEventsTest = BridgeTest;

TEST_F(UiEventsTest, EventsReachTheInterfacePageAndUnwritableOnesAreDropped) {
  const size_t scripts_before = cef_test::GetExecutedScripts(ui()).size();
  CefRefPtr<CefDictionaryValue> broken = CefDictionaryValue::Create();
  broken->SetString("type", "broken");
  broken->SetDouble("value", INFINITY);
  handler().DispatchUiEvent(broken);
  EXPECT_EQ(cef_test::GetExecutedScripts(ui()).size(), scripts_before);

  handler().NotifyExternalOpen("ftp://files.example/a.pdf");
  handler().NotifyExternalOpen("https://example.com/a");
  handler().NotifyNavigationCommand("new-tab");
  handler().NotifyNavigationState("none");
  EXPECT_EQ(process_.UiEvents("external-open").size(), 1u);
  EXPECT_EQ(process_.UiEvents("navigation-command").size(), 1u);
  EXPECT_TRUE(process_.UiEvents("navigation").empty());

  const auto scripts = cef_test::GetExecutedScripts(ui());
  ASSERT_FALSE(scripts.empty());
  EXPECT_EQ(scripts.back().script_url, ui()->GetMainFrame()->GetURL().ToString());
  EXPECT_EQ(scripts.back().start_line, 0);
}

TEST_F(UiEventsTest, NavigationStateOfATab) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://a.example/", true));
  TestBrowserProcess::RunTasks();
  handler().NotifyNavigationState("t1");
  const auto events = process_.UiEvents("navigation");
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events.back().find(R"("tabId":"t1")"), std::string::npos);
  EXPECT_NE(events.back().find(R"("url":"https://a.example/")"), std::string::npos);
}

}  // namespace
