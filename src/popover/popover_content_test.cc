/*
 * Tests the popover text helpers: UTF-8 row conversion, the control replacement and length cut
 * applied to every content text, and elision that keeps a chosen start's end in sight. Fit is
 * judged by counting UTF-16 units against a width, and each case gives the exact drawn string.
 */
#include "popover/popover_content.h"

#include <gtest/gtest.h>

namespace {

TEST(PopoverContentTest, RowsAreConvertedFromUtf8AndIllFormedTextIsEmpty) {
  PopoverContent content;
  AddPopoverItem(content, "Sayfa", "Ağ \xC3\xBC");
  // A lead byte followed by a byte that cannot continue it makes the whole value ill formed, so it
  // comes out empty, not partly converted.
  AddPopoverItem(content, "Bad", "\xC3\x28");
  ASSERT_EQ(content.items.size(), 2u);
  EXPECT_EQ(content.items[0].label, L"Sayfa");
  EXPECT_EQ(content.items[0].value, L"A\u011f \u00fc");
  EXPECT_EQ(content.items[1].label, L"Bad");
  EXPECT_EQ(content.items[1].value, L"");
}

TEST(PopoverContentTest, LongTextsAreCutWithoutSplittingASurrogatePair) {
  const std::wstring face = L"\U0001F600";  // two UTF-16 units
  struct Case {
    std::wstring text;
    size_t length;
  };
  // With the pair starting at kMaxDrawnTextUnits - 1, its low half would fall past the cut, so
  // both units go; starting one unit earlier, it ends exactly at the cut and stays.
  const Case cases[] = {
      {std::wstring(kMaxDrawnTextUnits, L'a'), kMaxDrawnTextUnits},
      {std::wstring(kMaxDrawnTextUnits + 1, L'a'), kMaxDrawnTextUnits},
      // The pair would straddle the cut, so it goes whole.
      {std::wstring(kMaxDrawnTextUnits - 1, L'a') + face + L"b", kMaxDrawnTextUnits - 1},
      {std::wstring(kMaxDrawnTextUnits - 2, L'a') + face + L"b", kMaxDrawnTextUnits},
      {L"short", 5},
  };
  for (const Case& c : cases) {
    PopoverContent content;
    content.title = c.text;
    content.detail = c.text;
    content.accentText = c.text;
    content.items.push_back({c.text, c.text});
    PrepareTextsForLayout(content);
    // All five texts are checked, so a text that PrepareTextsForLayout leaves out fails here.
    for (const std::wstring* text : {&content.title, &content.detail, &content.accentText,
                                     &content.items[0].label, &content.items[0].value}) {
      EXPECT_EQ(text->size(), c.length);
      EXPECT_EQ(*text, c.text.substr(0, c.length));
    }
  }
}

}  // namespace

TEST(PopoverContentTest, DirectionControlsInEveryTextShowAsReplacementCharacters) {
  const std::wstring spoof = L"admin\u202Emoc.knab@ \u2066x\u2069\u200E\u061C";
  // Each control becomes exactly one U+FFFD and every other unit stays, so both strings have the
  // same length.
  const std::wstring shown = L"admin\uFFFDmoc.knab@ \uFFFDx\uFFFD\uFFFD\uFFFD";
  PopoverContent content;
  content.title = spoof;
  content.detail = spoof;
  content.accentText = spoof;
  content.items.push_back({spoof, spoof});
  PrepareTextsForLayout(content);
  for (const std::wstring* text : {&content.title, &content.detail, &content.accentText,
                                   &content.items[0].label, &content.items[0].value}) {
    EXPECT_EQ(*text, shown);
  }
}

// What fits is counted in units here; the popover measures it in pixels.
TEST(PopoverContentTest, AKeptStartShowsItsEndHoweverLongItIs) {
  const std::wstring host = L"accounts.example-bank.com.aaaaaaaaaaaaaaaaaaaa.attacker.test";
  const std::wstring url = L"https://" + host + L":8443/login?next=accounts.example-bank.com";
  // 8 counts the scheme and its separator and 5 the colon and port, so authority_end is the index
  // just past the port.
  const size_t authority_end = 8 + host.size() + 5;
  const std::wstring face = L"ab\U0001F600cd";
  struct Case {
    std::wstring text;
    size_t end_kept;
    size_t width;
    std::wstring shown;
  };
  // With width 30 the kept start plus the ellipsis is too long, so the end branch shows the
  // ellipsis and the last 29 units of the authority, port included.
  const Case cases[] = {
      {L"bank.example", 12, 12, L"bank.example"},
      {host, host.size(), 19, L"\u2026aaaa.attacker.test"},
      {host, host.size(), 1, L"\u2026"},
      // The address keeps its whole host and port when they fit, and is cut
      // after them.
      {url, authority_end, authority_end + 4, url.substr(0, authority_end + 3) + L"\u2026"},
      {url, authority_end, 30, L"\u2026aaaaaaaaaa.attacker.test:8443"},
      // Nothing kept: cut at the end.
      {url, 0, 10, L"https://a\u2026"},
      // A character is kept whole or dropped whole.
      {face, face.size(), 4, L"\u2026cd"},
      {face, 0, 4, L"ab\u2026"},
  };
  for (const Case& c : cases) {
    // A text fits when its unit count is at most the width, so the ellipsis counts as one unit.
    const auto fits = [&](std::wstring_view text) { return text.size() <= c.width; };
    EXPECT_EQ(ElideKeepingEnd(c.text, c.end_kept, fits), c.shown) << c.width;
  }
}
