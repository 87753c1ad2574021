#include "bridge/bridge_sender.h"

#include <gtest/gtest.h>

namespace {

TEST(BridgeSenderTest, ARoleNeedsItsBrowserAndItsPage) {
  struct Case {
    BridgeSenderFacts facts;
    BridgeSender expected;
  };
  const Case cases[] = {
      {{.is_popover_browser = true, .shows_popover_page = true}, BridgeSender::kPopover},
      {{.is_popover_browser = true, .shows_popover_page = false}, BridgeSender::kWebPage},
      {{.is_ui_browser = true, .shows_ui_page = true}, BridgeSender::kInterface},
      {{.is_ui_browser = true, .shows_ui_page = false}, BridgeSender::kWebPage},
      {{.shows_popover_page = true, .shows_ui_page = true}, BridgeSender::kWebPage},
      {{}, BridgeSender::kWebPage},
      // The popover test comes first.
      {{true, true, true, true}, BridgeSender::kPopover},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ClassifySender(c.facts), c.expected)
        << c.facts.is_popover_browser << c.facts.shows_popover_page << c.facts.is_ui_browser
        << c.facts.shows_ui_page;
  }
}

TEST(BridgeSenderTest, InterfacePageIsTheSameFileOrTheSameOriginOrTheSamePage) {
  const InterfacePage built_in{"file:///C:/Tavrin/app/src/index.html", false};
  const InterfacePage from_switch{"http://127.0.0.1:5173/", true};
  const InterfacePage file_from_switch{"file:///D:/ui/index.html", true};
  const InterfacePage data_from_switch{"data:text/html,<b>ui</b>", true};
  struct Case {
    const InterfacePage* page;
    const char* url;
    bool expected;
  };
  const Case cases[] = {
      {&built_in, "file:///C:/Tavrin/app/src/index.html", true},
      {&built_in, "file:///C:/Tavrin/app/src/index.html?open=https%3A%2F%2Fa.b#x", true},
      {&built_in, "file:///C:/Tavrin/app/src/other.html", false},
      {&built_in, "file:///C:/Tavrin/app/src/index.html/../evil.html", false},
      {&built_in, "https://example.com/index.html", false},
      {&built_in, "", false},
      {&built_in, "about:blank", false},
      {&from_switch, "http://127.0.0.1:5173/settings?x=1", true},
      {&from_switch, "http://127.0.0.1:5174/", false},
      {&from_switch, "https://127.0.0.1:5173/", false},
      {&from_switch, "http://localhost:5173/", false},
      {&from_switch, "file:///C:/Tavrin/app/src/index.html", false},
      {&file_from_switch, "file:///D:/ui/index.html?open=x", true},
      {&file_from_switch, "file:///D:/ui/attack.html", false},
      {&data_from_switch, "data:text/html,<b>ui</b>", true},
      {&data_from_switch, "data:text/html,<b>other</b>", false},
      {&data_from_switch, "https://example.com/", false},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(ShowsInterfacePage(c.url, *c.page), c.expected) << c.page->url << " vs " << c.url;
  }
}

}  // namespace
