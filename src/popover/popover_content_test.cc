#include "popover/popover_content.h"

#include <gtest/gtest.h>

namespace {

TEST(PopoverContentTest, RowsAreConvertedFromUtf8AndIllFormedTextIsEmpty) {
  PopoverContent content;
  AddPopoverItem(content, "Sayfa", "Ağ \xC3\xBC");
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
    LimitTextsForLayout(content);
    for (const std::wstring* text : {&content.title, &content.detail, &content.accentText,
                                     &content.items[0].label, &content.items[0].value}) {
      EXPECT_EQ(text->size(), c.length);
      EXPECT_EQ(*text, c.text.substr(0, c.length));
    }
  }
}

}  // namespace
