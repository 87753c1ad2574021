/*
 * Tests at two levels: BuildUiEventScript alone on hand-made events, and the handler's
 * notifications through the bridge's test process. That process records the scripts run in the
 * interface browser, its host calls, and the events grouped by type. Together they cover escaping,
 * numbers JSON cannot hold, and URLs waiting for the page's hello. They also cover the focus given
 * before address commands and a real tab's navigation state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "bridge/bridge_test_support.h"
#include "bridge/ui_event_script.h"

namespace {

// The text holds a quote, a closing script tag and U+2028 so the expected script shows the
// writer's escaping. The number lets a test pass a value JSON cannot hold.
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
  // NaN has no JSON form, so the writer gives nothing and the builder returns empty.
  EXPECT_EQ(BuildUiEventScript(Event(std::nan(""))), "");
  EXPECT_EQ(BuildUiEventScript(nullptr), "");
  // The script takes the event's data; a spent dictionary is not sent again.
  CefRefPtr<CefDictionaryValue> event = Event(1);
  BuildUiEventScript(event);
  EXPECT_EQ(BuildUiEventScript(event), "");
}

using UiEventsTest = BridgeTest;

TEST_F(UiEventsTest, EventsReachTheInterfacePageAndUnwritableOnesAreDropped) {
  // The script count is taken first, so the dropped event shows as the count staying the same.
  const size_t scripts_before = cef_test::GetExecutedScripts(ui()).size();
  CefRefPtr<CefDictionaryValue> broken = CefDictionaryValue::Create();
  broken->SetString("type", "broken");
  broken->SetDouble("value", INFINITY);
  handler().DispatchUiEvent(broken);
  EXPECT_EQ(cef_test::GetExecutedScripts(ui()).size(), scripts_before);

  // After hello, external-open is dispatched at once instead of queued.
  EXPECT_EQ(Ask(ui(), R"({"action":"hello"})"), kOk);
  // ftp is refused, so only the https URL makes an event. "none" names no tab, so no navigation
  // event is sent.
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

// A URL handed over before the interface page said hello waits for it, so
// that a page still on its way does not miss it; one that the browser does
// not open is refused at once.
TEST_F(UiEventsTest, HandedOverUrlsWaitForTheInterfacePagesHello) {
  EXPECT_TRUE(handler().NotifyExternalOpen("https://example.com/early-1"));
  EXPECT_TRUE(handler().NotifyExternalOpen("https://example.com/early-2"));
  EXPECT_FALSE(handler().NotifyExternalOpen("ftp://files.example/a.pdf"));
  EXPECT_TRUE(process_.UiEvents("external-open").empty());

  // hello delivers the two queued URLs in order, ahead of the one sent after it.
  EXPECT_EQ(Ask(ui(), R"({"action":"hello"})"), kOk);
  EXPECT_TRUE(handler().NotifyExternalOpen("https://example.com/later"));
  const auto events = process_.UiEvents("external-open");
  ASSERT_EQ(events.size(), 3u);
  EXPECT_NE(events[0].find(R"("url":"https://example.com/early-1")"), std::string::npos);
  EXPECT_NE(events[1].find(R"("url":"https://example.com/early-2")"), std::string::npos);
  EXPECT_NE(events[2].find(R"("url":"https://example.com/later")"), std::string::npos);
}

// The commands that put the caret into the address field give the
// interface browser the keyboard before the page hears them; the others
// leave the keyboard where it is.
TEST_F(UiEventsTest, AddressCommandsGiveTheInterfaceBrowserTheKeyboardFirst) {
  const struct {
    const char* command;
    bool focuses;
  } cases[] = {{"focus-address", true}, {"new-tab", true},    {"home", true},
               {"close-tab", false},    {"next-tab", false},  {"reopen-tab", false}};
  // SCOPED_TRACE labels each failure with the command that caused it.
  for (const auto& [command, focuses] : cases) {
    SCOPED_TRACE(command);
    // The host call log keeps every earlier call, so only calls after this point are looked at.
    const size_t calls_before = cef_test::GetHostCalls(ui()).size();
    const size_t scripts_before = cef_test::GetExecutedScripts(ui()).size();
    handler().NotifyNavigationCommand(command);
    const auto calls = cef_test::GetHostCalls(ui());
    std::vector<std::string> focus_calls;
    for (size_t i = calls_before; i < calls.size(); ++i) {
      if (calls[i].name == "SetFocus") focus_calls.push_back(calls[i].args.at(0));
    }
    // A focusing command makes exactly one SetFocus(true) and the others none; each command still
    // runs exactly one script.
    EXPECT_EQ(focus_calls, focuses ? std::vector<std::string>{"true"} : std::vector<std::string>{});
    EXPECT_EQ(cef_test::GetExecutedScripts(ui()).size(), scripts_before + 1);
  }
}

TEST_F(UiEventsTest, NavigationStateOfATab) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://a.example/", true));
  // Runs the tasks posted while opening the tab, so the state sent next comes from the loaded tab.
  TestBrowserProcess::RunTasks();
  handler().NotifyNavigationState("t1");
  const auto events = process_.UiEvents("navigation");
  ASSERT_FALSE(events.empty());
  EXPECT_NE(events.back().find(R"("tabId":"t1")"), std::string::npos);
  EXPECT_NE(events.back().find(R"("url":"https://a.example/")"), std::string::npos);
}

}  // namespace
