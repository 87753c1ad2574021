/*
 * Drives the toolbar popover bridge actions through Ask, sending JSON either from the interface
 * page or from the popover's own browser. It checks the answers, the handler's popover state seen
 * through PopoverTestPeer, the page markup, the scripts run in the popover and the interface
 * events. Table-driven tests hide any popover with HideToolbarPopover(false) before each case, so
 * no case sees the state left by another. Bounds, suggestion validation, highlight indexes, hiding
 * from either sender and choosing a suggestion each get their own test. The deferred-creation
 * switch that one test turns on is turned off again in TearDown.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "include/cef_permission_handler.h"
#include "include/test/cef_test_browser.h"
#include "popover/popover_page_test_support.h"
#include "popover/popover_test_peer.h"

namespace {

using Peer = PopoverTestPeer;

// The popover page's fixed answers carry this JSON; the interface page's status answers are
// compared with kOk and kNotOk instead.
constexpr char kFixedOk[] = R"({"ok":true})";
// A failure answer reads as the code followed by the message; chooseAddressSuggestion gives this
// one for an index that is not a number from 0 to 6.
constexpr char kBadIndex[] = "400 Address suggestion index is invalid.";
// Expected when a popover of another kind than address suggestions asks to choose a suggestion.
constexpr char kPopoverRefused[] = "403 Toolbar popover action is not allowed.";

// A suggestion entry as the interface page sends it.
std::string Entry(const std::string& title, const std::string& url = "https://a.example/",
                  const std::string& kind = "", const std::string& icon = "") {
  // Values are pasted in without escaping, so callers pass only text with no quote or backslash;
  // empty kind and icon are still sent as empty strings.
  return R"({"title":")" + title + R"(","url":")" + url + R"(","kind":")" + kind + R"(","icon":")" +
         icon + R"("})";
}

// Wraps a raw JSON value as the suggestions field, so tests can also send values that are not
// lists.
std::string SuggestionsRequest(const std::string& list) {
  return R"({"action":"showToolbarPopover","kind":"address-suggestions","suggestions":)" + list +
         "}";
}

class PopoverActionsTest : public BridgeTest {
 protected:
  void TearDown() override {
    // Turns deferred browser creation off even when a test fails after turning it on, so later
    // tests get their popover browsers at once.
    cef_test::SetDeferredBrowserCreation(false);
    BridgeTest::TearDown();
  }

  // Markup of the popover page, read back from the data URL the handler loaded.
  std::string Page() { return PageOfDataUrl(Peer::PageUrl(handler())); }
  // The titles of the suggestion rows of the page shown, in page order.
  std::vector<std::string> RowTitles() {
    std::vector<std::string> titles;
    const std::string page = Page();
    // Each row title sits right after this markup and ends at the closing bdi and strong tags;
    // searching again from one past the match finds the next row.
    const std::string start = "<span class='copy'><strong><bdi>";
    for (size_t at = page.find(start); at != std::string::npos; at = page.find(start, at + 1)) {
      const size_t title = at + start.size();
      titles.push_back(page.substr(title, page.find("</bdi></strong>", title) - title));
    }
    return titles;
  }
  // Counts the interface events of one type recorded so far; tests compare the counts before and
  // after a query.
  size_t Events(const std::string& type) { return process_.UiEvents(type).size(); }
  CefRefPtr<CefBrowser> Popover() { return Peer::Browser(handler()); }
};

// Width and height are clamped first, then x and y to 0 through 16384 minus that size. Width 5000
// becomes 480 for other kinds, so x 20000 stops at 15904; for suggestions, 1100 and 420 bring
// 16384 down to 15284 and 15964.
TEST_F(PopoverActionsTest, ShowAlwaysAnswersOkAndHoldsTheBoundsToTheKindsLimits) {
  const std::string one = "[" + Entry("A") + "]";
  struct Case {
    const char* kind;
    std::string fields;
    CefRect bounds;
  };
  // Values of the wrong type fall back to the defaults 320 and 100, while fractional coordinates
  // are rounded, 12.5 to 13 and 8.4 to 8.
  const Case cases[] = {
      {"ai", "", CefRect(0, 0, 320, 100)},
      {"ai", R"("width":5000,"x":20000)", CefRect(15904, 0, 480, 100)},
      {"ai", R"("width":10,"height":10,"x":-5,"y":-7)", CefRect(0, 0, 160, 72)},
      {"ai", R"("width":300,"height":5000,"x":40,"y":99999)", CefRect(40, 15864, 300, 520)},
      {"ai", R"("width":"400","height":true,"x":12.5,"y":8.4)", CefRect(13, 8, 320, 100)},
      {"address-suggestions", R"("suggestions":)" + one + R"(,"width":1000,"height":300)",
       CefRect(0, 0, 1000, 300)},
      {"address-suggestions",
       R"("suggestions":)" + one + R"(,"width":5000,"height":5000,)" + R"("x":16384,"y":16384)",
       CefRect(15284, 15964, 1100, 420)},
      {"address-suggestions", R"("suggestions":)" + one + R"(,"width":1,"height":1)",
       CefRect(0, 0, 160, 72)},
  };
  for (const Case& c : cases) {
    const std::string request = R"({"action":"showToolbarPopover","kind":")" + std::string(c.kind) +
                                "\"" + (c.fields.empty() ? "" : "," + c.fields) + "}";
    SCOPED_TRACE(request);
    // Clears the previous case's popover without sending a closed event.
    handler().HideToolbarPopover(false);
    EXPECT_EQ(Ask(ui(), request), kOk);
    ASSERT_EQ(Peer::Kind(handler()), c.kind);
    EXPECT_EQ(Peer::Overlay(handler())->GetBounds(), c.bounds);
  }
  // Dark unless told otherwise; English only for "en".
  EXPECT_TRUE(Peer::DarkTheme(handler()));
  // No case sent a language, so the page language stays "tr".
  EXPECT_EQ(Peer::UiLanguage(handler()), "tr");
  EXPECT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"ai","dark":false,)"
                      R"("language":"en","aiAdvanced":true})"),
            kOk);
  EXPECT_FALSE(Peer::DarkTheme(handler()));
  EXPECT_EQ(Peer::UiLanguage(handler()), "en");
  // With aiAdvanced set and English chosen, the page shows the local-model label.
  EXPECT_NE(Page().find("<span class='mode'>Local model</span>"), std::string::npos);

  // What opens nothing is answered alike.
  handler().HideToolbarPopover(false);
  // A missing kind, an unknown kind and suggestions with no list are all answered ok, yet no
  // popover kind is set.
  for (const char* request :
       {R"({"action":"showToolbarPopover"})", R"({"action":"showToolbarPopover","kind":"nothing"})",
        R"({"action":"showToolbarPopover","kind":"address-suggestions"})"}) {
    EXPECT_EQ(Ask(ui(), request), kOk) << request;
    EXPECT_EQ(Peer::Kind(handler()), "") << request;
  }
}

// Only the first seven entries are read, and invalid ones are dropped afterwards rather than
// replaced, so S7 is still not shown when the second title is empty.
TEST_F(PopoverActionsTest, OfTheFirstSevenSuggestionsOnlyTheValidOnesAreShown) {
  std::string ten = "[";
  for (int i = 0; i < 10; ++i) ten += (i ? "," : "") + Entry("S" + std::to_string(i));
  ten += "]";
  std::string second_empty = "[";
  for (int i = 0; i < 10; ++i) {
    second_empty += (i ? "," : "") + Entry(i == 1 ? "" : "S" + std::to_string(i));
  }
  second_empty += "]";
  const std::string ok_url = "https://a.example/";
  std::string twobyte_1024;
  // Each two-byte sequence is one character in UTF-8, so this title sits at the 1024-byte limit
  // with only 512 characters; one more character makes 1026 bytes and is refused.
  for (int i = 0; i < 512; ++i) twobyte_1024 += "\xC3\xBC";  // 1024 bytes, 512 characters
  struct Case {
    const char* name;
    std::string list;
    std::vector<std::string> titles;  // empty: nothing opens
  };
  // The byte limits are 1024 for the title, 4096 for the url, 256 for the kind and 32 for the
  // icon. An entry over any limit is dropped, and here that leaves nothing to open.
  const Case cases[] = {
      {"ten valid", ten, {"S0", "S1", "S2", "S3", "S4", "S5", "S6"}},
      {"second invalid", second_empty, {"S0", "S2", "S3", "S4", "S5", "S6"}},
      {"not entries", "[1,\"x\",null,[]," + Entry("A") + "]", {"A"}},
      {"title not a string", R"([{"title":5,"url":"https://a.example/"}])", {}},
      {"missing url", R"([{"title":"A"}])", {}},
      {"kind and icon may be missing", R"([{"title":"A","url":"u"}])", {"A"}},
      {"title 1024 bytes", "[" + Entry(std::string(1024, 't')) + "]", {std::string(1024, 't')}},
      {"title 1025 bytes", "[" + Entry(std::string(1025, 't')) + "]", {}},
      {"title counted in bytes", "[" + Entry(twobyte_1024 + "\xC3\xBC") + "]", {}},
      {"title of 512 two-byte letters", "[" + Entry(twobyte_1024) + "]", {twobyte_1024}},
      {"url 4096 bytes", "[" + Entry("A", std::string(4096, 'u')) + "]", {"A"}},
      {"url 4097 bytes", "[" + Entry("A", std::string(4097, 'u')) + "]", {}},
      {"kind 256 bytes", "[" + Entry("A", ok_url, std::string(256, 'k')) + "]", {"A"}},
      {"kind 257 bytes", "[" + Entry("A", ok_url, std::string(257, 'k')) + "]", {}},
      {"icon 32 bytes", "[" + Entry("A", ok_url, "", std::string(32, 'i')) + "]", {"A"}},
      {"icon 33 bytes", "[" + Entry("A", ok_url, "", std::string(33, 'i')) + "]", {}},
      {"empty list", "[]", {}},
      {"not a list", Entry("A"), {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    handler().HideToolbarPopover(false);
    EXPECT_EQ(Ask(ui(), SuggestionsRequest(c.list)), kOk);
    // An empty title list means the request was answered ok but no popover opened.
    if (c.titles.empty()) {
      EXPECT_EQ(Peer::Kind(handler()), "");
      continue;
    }
    ASSERT_EQ(Peer::Kind(handler()), "address-suggestions");
    EXPECT_EQ(RowTitles(), c.titles);
    // Rows are numbered by their place on the page.
    EXPECT_NE(Page().find("data-index='" + std::to_string(c.titles.size() - 1) + "'"),
              std::string::npos);
    // Index count-1 is present and index count is absent, so the rows are numbered from 0 up to
    // one less than the number of titles.
    EXPECT_EQ(Page().find("data-index='" + std::to_string(c.titles.size()) + "'"),
              std::string::npos);
  }
}

// Even with a pending media request whose token the query names, the device-chooser kind opens no
// popover and creates no view from the bridge.
TEST_F(PopoverActionsTest, TheBridgeOpensNoDeviceChooserAndOtherKindsIgnoreSuggestions) {
  PendingMediaRequest request;
  request.origin = "https://m.example";
  request.requestedMedia = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  // Registers the request under "media-1" so that the token refers to a real request.
  Peer::AddMediaRequest(handler(), "media-1", std::move(request));
  const std::string devices = R"([{"title":"Cam","url":"cam","kind":"camera","icon":"x"}])";
  EXPECT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"device-chooser",)"
                      R"("token":"media-1","suggestions":)" +
                          devices + "}"),
            kOk);
  EXPECT_EQ(Peer::Kind(handler()), "");
  EXPECT_FALSE(Peer::View(handler()));
}

// The highlight is refused while no address suggestions popover is shown, whether nothing or an ai
// popover is open.
TEST_F(PopoverActionsTest, TheInterfaceMovesTheHighlightOfShownSuggestionsOnly) {
  // No suggestions shown.
  EXPECT_EQ(Ask(ui(), R"({"action":"setToolbarSuggestionActive","index":0})"), kNotOk);
  ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"ai"})"), kOk);
  EXPECT_EQ(Ask(ui(), R"({"action":"setToolbarSuggestionActive","index":0})"), kNotOk);

  ASSERT_EQ(Ask(ui(), SuggestionsRequest("[" + Entry("A") + "]")), kOk);
  CefRefPtr<CefBrowser> popover = Popover();
  struct Case {
    const char* index;  // the field as sent
    const char* answer;
    const char* script;  // null: none runs
  };
  // Any index from -1 to 6 passes even with one row shown. A string index reads as the default -1
  // and clears the highlight, while 3.4 is sent as 3.
  const Case cases[] = {
      {"-1", kOk, "window.tavrinSetActive?.(-1);"},
      {"0", kOk, "window.tavrinSetActive?.(0);"},
      // The index is not compared with the rows shown.
      {"6", kOk, "window.tavrinSetActive?.(6);"},
      {"3.4", kOk, "window.tavrinSetActive?.(3);"},
      {"7", kNotOk, nullptr},
      {"-2", kNotOk, nullptr},
      {"\"2\"", kOk, "window.tavrinSetActive?.(-1);"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index);
    // Scripts are counted before and after the query, so each case sees only the script its own
    // query ran.
    const size_t scripts = cef_test::GetExecutedScripts(popover).size();
    EXPECT_EQ(Ask(ui(), R"({"action":"setToolbarSuggestionActive","index":)" +
                            std::string(c.index) + "}"),
              c.answer);
    const auto after = cef_test::GetExecutedScripts(popover);
    if (!c.script) {
      EXPECT_EQ(after.size(), scripts);
      continue;
    }
    ASSERT_EQ(after.size(), scripts + 1);
    EXPECT_EQ(after.back().code, c.script);
    // The script runs in the popover's main frame under that frame's own URL.
    EXPECT_EQ(after.back().script_url, popover->GetMainFrame()->GetURL().ToString());
    EXPECT_EQ(after.back().frame_id, popover->GetMainFrame()->GetIdentifier().ToString());
  }

  // A popover whose browser is still being made has nothing to highlight.
  handler().HideToolbarPopover(false);
  // With creation deferred, the popover kind is set but its browser does not exist yet, so the
  // highlight has no frame to run in.
  cef_test::SetDeferredBrowserCreation(true);
  handler().ShowToolbarPopover("address-suggestions", CefRect(0, 0, 400, 200), false, "tr",
                               {{"A", "https://a.example/", "", ""}}, "", false);
  ASSERT_EQ(Peer::Kind(handler()), "address-suggestions");
  ASSERT_FALSE(Popover());
  // The query is answered before the runtime's tasks run.
  EXPECT_EQ(Ask(ui(), R"({"action":"setToolbarSuggestionActive","index":0})"), kNotOk);
}

// The interface page's hide sends toolbar-popover-closed only with notify true, and only when a
// popover was shown.
TEST_F(PopoverActionsTest, EachSenderHidesWithItsOwnAnswerAndEvent) {
  // The interface page: an event only when asked for one.
  ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"ai"})"), kOk);
  CefRefPtr<CefBrowser> popover = Popover();
  EXPECT_EQ(Ask(ui(), R"({"action":"hideToolbarPopover"})"), kOk);
  EXPECT_EQ(Peer::Kind(handler()), "");
  EXPECT_FALSE(Peer::View(handler()));
  EXPECT_EQ(Events("toolbar-popover-closed"), 0u);

  ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"ai"})"), kOk);
  EXPECT_EQ(Ask(ui(), R"({"action":"hideToolbarPopover","notify":true})"), kOk);
  ASSERT_EQ(Events("toolbar-popover-closed"), 1u);
  // The event names the kind that closed.
  EXPECT_NE(process_.UiEvents("toolbar-popover-closed")[0].find(
                R"({"kind":"ai","type":"toolbar-popover-closed"})"),
            std::string::npos);
  // Nothing shown: nothing to tell.
  EXPECT_EQ(Ask(ui(), R"({"action":"hideToolbarPopover","notify":true})"), kOk);
  EXPECT_EQ(Events("toolbar-popover-closed"), 1u);

  // The popover page, whatever its kind and fields: its answer, then the
  // event.
  ASSERT_EQ(Ask(ui(), SuggestionsRequest("[" + Entry("A") + "]")), kOk);
  popover = Popover();
  // The popover page's own hide ignores notify false: it gets the fixed answer, and the closed
  // event is still sent.
  EXPECT_EQ(Ask(popover, R"({"action":"hideToolbarPopover","notify":false})"), kFixedOk);
  ASSERT_EQ(Events("toolbar-popover-closed"), 2u);
  EXPECT_NE(process_.UiEvents("toolbar-popover-closed")[1].find(R"("kind":"address-suggestions")"),
            std::string::npos);
  EXPECT_EQ(Peer::Kind(handler()), "");
  bool live = false;
  // The popover's browser must be gone from the live browsers, not merely detached from the
  // handler.
  for (const auto& browser : cef_test::GetLiveBrowsers()) live = live || browser->IsSame(popover);
  EXPECT_FALSE(live);
}

// Choosing checks only that the index is a number from 0 to 6, not that such a row is shown, and
// it leaves the popover open.
TEST_F(PopoverActionsTest, ChoosingASuggestionTellsTheInterfaceAndKeepsThePopover) {
  ASSERT_EQ(Ask(ui(), SuggestionsRequest("[" + Entry("A") + "," + Entry("B") + "]")), kOk);
  CefRefPtr<CefBrowser> popover = Popover();
  struct Case {
    const char* fields;
    const char* answer;
    const char* event;  // null: none
  };
  const Case cases[] = {
      {R"("index":1)", kFixedOk, R"({"index":1,"type":"address-suggestion-selected"})"},
      // Not compared with the rows shown.
      {R"("index":6)", kFixedOk, R"({"index":6,"type":"address-suggestion-selected"})"},
      {R"("index":7)", kBadIndex, nullptr},
      {R"("index":-1)", kBadIndex, nullptr},
      {R"("index":"0")", kBadIndex, nullptr},
      {"", kBadIndex, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.fields);
    const size_t events = Events("address-suggestion-selected");
    // An empty fields string sends no index at all, which is read as -1.
    const std::string fields = *c.fields ? std::string(",") + c.fields : "";
    EXPECT_EQ(Ask(popover, R"({"action":"chooseAddressSuggestion")" + fields + "}"), c.answer);
    const std::vector<std::string> after = process_.UiEvents("address-suggestion-selected");
    ASSERT_EQ(after.size(), events + (c.event ? 1 : 0));
    if (c.event) {
      EXPECT_NE(after.back().find(c.event), std::string::npos);
    }
    // Neither a good nor a bad choice closes the popover.
    EXPECT_EQ(Peer::Kind(handler()), "address-suggestions");
  }
  // Another kind's page may not choose.
  ASSERT_EQ(Ask(ui(), R"({"action":"showToolbarPopover","kind":"ai"})"), kOk);
  // Once the interface replaces the popover with an ai one, the new popover page is refused even
  // for a valid index.
  EXPECT_EQ(Ask(Popover(), R"({"action":"chooseAddressSuggestion","index":0})"), kPopoverRefused);
}

}  // namespace
