// Which picture of a page's engine window is shown across the dialogs the
// engine draws over the page: the newest, except while a dialog is open,
// when it is the newest known to come from before any dialog (a fence sent
// after it came was answered before the dialog was reported); once the
// dialog has closed, the newest since the answer was sent.

#include "src/engine/page_window_pictures.h"

#include <gtest/gtest.h>

#include <map>
#include <memory>
#include <sstream>
#include <string>

#include "src/engine/pixel_file_reader.h"

namespace {

using engine::PageWindowPictures;
using engine::WindowPicture;

// Runs |steps| on fresh pictures, one word each: "pN" the window's picture
// N comes, "sN" and "aN" fence N is sent and answered, "opened",
// "answered-dialog" and "closed" the page's dialog. Gives the number of the
// shown picture, 0 for none.
int ShownAfter(const std::string& steps) {
  PageWindowPictures pictures;
  std::map<const WindowPicture*, int> numbers;
  std::istringstream words(steps);
  for (std::string word; words >> word;) {
    if (word == "opened") {
      pictures.DialogOpened();
    } else if (word == "answered-dialog") {
      pictures.DialogAnswered();
    } else if (word == "closed") {
      pictures.DialogClosed();
    } else if (word[0] == 'p') {
      auto picture = std::make_shared<WindowPicture>();
      numbers[picture.get()] = std::stoi(word.substr(1));
      pictures.Add(std::move(picture));
    } else if (word[0] == 's') {
      pictures.FenceSent(std::stoi(word.substr(1)));
    } else if (word[0] == 'a') {
      pictures.FenceAnswered(std::stoi(word.substr(1)));
    } else {
      ADD_FAILURE() << "no such step: " << word;
    }
  }
  return pictures.shown() ? numbers.at(pictures.shown().get()) : 0;
}

struct Case {
  const char* steps;
  int shown;
};

TEST(PageWindowPicturesTest, ShowsTheRightPictureAcrossDialogs) {
  const Case cases[] = {
      {"", 0},
      // Without dialogs, the newest, fenced or not.
      {"p1", 1},
      {"p1 s1 a1 p2", 2},
      // A dialog holds the newest picture a fence has vouched for: one
      // that came after the fence was sent may already show the engine's
      // box, and so may one whose fence is answered after the dialog.
      {"p1 s1 a1 opened", 1},
      {"p1 s1 a1 p2 opened", 1},
      {"p1 s1 a1 p2 s2 opened a2", 1},
      {"p1 s1 opened a1", 0},
      {"p1 s1 a1 p2 s2 a2 opened", 2},
      // Fences on their way together vouch for their pictures in turn,
      // the ones between the oldest and the newest with the newest.
      {"p1 s1 p2 s2 a1 opened", 1},
      {"p1 s1 p2 s2 p3 s3 a1 a2 opened", 1},
      {"p1 s1 p2 s2 p3 s3 a1 a2 a3 opened", 3},
      {"p1 s1 p2 s2 a1 p3 s3 a2 opened", 2},
      // Pictures while it is open are the engine's box.
      {"p1 s1 a1 opened p2 p3", 1},
      {"p1 s1 a1 opened p2 answered-dialog", 1},
      // Once it has closed, the newest since the answer was sent, else the
      // held one until the next.
      {"p1 s1 a1 opened p2 answered-dialog p3 p4 closed", 4},
      {"p1 s1 a1 opened p2 answered-dialog closed", 1},
      {"p1 s1 a1 opened p2 answered-dialog closed p3", 3},
      {"p1 s1 a1 opened p2 closed", 1},
      {"p1 s1 a1 opened p2 closed p3", 3},
      // An answer before the dialog or after its close changes nothing.
      {"p1 s1 a1 answered-dialog opened p2 closed", 1},
      {"p1 s1 a1 opened closed answered-dialog p2", 2},
      // The next dialog holds what a fence vouched for since.
      {"p1 s1 a1 opened answered-dialog p2 closed opened", 1},
      {"p1 s1 a1 opened answered-dialog p2 closed s2 a2 opened", 2},
      {"p1 s1 a1 opened closed p2 s2 a2 p3 opened", 2},
      // A fence sent before a dialog and answered after it vouches for
      // nothing, not even once the dialog has closed.
      {"p1 s1 a1 p2 s2 opened closed a2 opened", 1},
  };
  for (const Case& c : cases) EXPECT_EQ(ShownAfter(c.steps), c.shown) << c.steps;
}

TEST(PageWindowPicturesTest, APictureWantsAFenceUntilOneIsSentOrADialogOpens) {
  PageWindowPictures pictures;
  EXPECT_FALSE(pictures.WantsFence());
  pictures.Add(std::make_shared<WindowPicture>());
  EXPECT_TRUE(pictures.WantsFence());
  pictures.FenceSent(1);
  EXPECT_FALSE(pictures.WantsFence());
  pictures.Add(std::make_shared<WindowPicture>());
  pictures.DialogOpened();
  EXPECT_FALSE(pictures.WantsFence());
  pictures.Add(std::make_shared<WindowPicture>());
  pictures.DialogAnswered();
  pictures.Add(std::make_shared<WindowPicture>());
  EXPECT_FALSE(pictures.WantsFence());
  // The picture since the answer may still show the box: it is vouched
  // for only by a fence sent after the dialog closed.
  pictures.DialogClosed();
  EXPECT_TRUE(pictures.WantsFence());
}

}  // namespace
