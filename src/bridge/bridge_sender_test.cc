/*
 * Checks ClassifySender against pairings of browser and page flags, including the case where all
 * four are set.
 */
#include "bridge/bridge_sender.h"

#include <gtest/gtest.h>

namespace {

TEST(BridgeSenderTest, ARoleNeedsItsBrowserAndItsPage) {
  struct Case {
    BridgeSenderFacts facts;
    BridgeSender expected;
  };
  // Each case sets only some flags by designated initializer, and the unset ones stay false from
  // the struct's defaults.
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
    // The streamed flags print as four digits, such as 1010, which name the case that failed.
    EXPECT_EQ(ClassifySender(c.facts), c.expected)
        << c.facts.is_popover_browser << c.facts.shows_popover_page << c.facts.is_ui_browser
        << c.facts.shows_ui_page;
  }
}

}  // namespace
