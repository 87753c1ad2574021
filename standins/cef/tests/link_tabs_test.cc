// Which held page without an opener is a link's new tab and which is one of
// the runtime's own: the runtime's own are the targets it made, and a page
// that comes while some are on their way waits for them.

#include "src/engine/link_tabs.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

namespace {

using engine::LinkTabs;

// Runs |steps|, one word each: "asks:F" frame F asks for a link in a new
// tab, "making" the runtime asks for a target, "made:T" it is made (no T:
// refused), "held:T" the engine holds the new page T. Gives each page's
// outcome in order: "T:F" for frame F's link, "T:own" otherwise.
std::string OutcomesOf(const std::string& steps) {
  LinkTabs tabs;
  std::vector<std::string> told;
  const auto tell = [&](const std::vector<LinkTabs::Outcome>& outcomes) {
    for (const LinkTabs::Outcome& outcome : outcomes) {
      told.push_back(outcome.window.target_id + ":" +
                     (outcome.request ? outcome.request->frame_id : "own"));
    }
  };
  std::istringstream words(steps);
  for (std::string word; words >> word;) {
    const std::string name = word.substr(word.find(':') + 1);
    if (word.starts_with("asks:")) {
      tabs.OnRequested({name, "https://link.test/" + name, CEF_WOD_NEW_BACKGROUND_TAB});
    } else if (word == "making") {
      tabs.OnMaking();
    } else if (word.starts_with("made:")) {
      tell(tabs.OnMade(name));
    } else if (word.starts_with("held:")) {
      tell(tabs.OnHeld({name, "session-" + name, ""}));
    } else {
      ADD_FAILURE() << "unknown step " << word;
    }
  }
  std::string joined;
  for (const std::string& outcome : told) joined += (joined.empty() ? "" : " ") + outcome;
  return joined;
}

TEST(LinkTabsTest, HeldPagesAreTheRuntimesOwnOrGoToTheLinksThatAsked) {
  struct Case {
    const char* steps;
    const char* outcomes;
  };
  for (const Case& c : std::vector<Case>{
           // Nothing asked, nothing being made: the engine's own page.
           {"held:X", "X:own"},
           {"asks:F held:X", "X:F"},
           // The runtime's target, told before or after its page is held.
           {"asks:F making made:O held:O", "O:own"},
           {"asks:F making held:O made:O", "O:own"},
           // A link's page that comes while a target is on its way waits
           // for it, whichever comes first.
           {"asks:F making held:X held:O made:O", "O:own X:F"},
           {"asks:F making making held:X made:O held:O made:", "O:own X:F"},
           // Links go to the frames in the order they asked.
           {"asks:F asks:G held:X held:Y", "X:F Y:G"},
           // A target the engine refused leaves nothing waiting.
           {"asks:F making held:X made:", "X:F"},
       }) {
    EXPECT_EQ(OutcomesOf(c.steps), c.outcomes) << c.steps;
  }
}

TEST(LinkTabsTest, OnlyANewTabOrWindowIsALinksNewPage) {
  EXPECT_EQ(LinkTabs::DispositionOf("newTab"), CEF_WOD_NEW_BACKGROUND_TAB);
  EXPECT_EQ(LinkTabs::DispositionOf("newWindow"), CEF_WOD_NEW_WINDOW);
  EXPECT_EQ(LinkTabs::DispositionOf("currentTab"), std::nullopt);
  EXPECT_EQ(LinkTabs::DispositionOf("download"), std::nullopt);
}

}  // namespace
