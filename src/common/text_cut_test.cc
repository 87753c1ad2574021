#include "common/text_cut.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextCutTest, Utf16KeepsSurrogatePairsWhole) {
  const std::wstring emoji = L"\xD83D\xDE00";  // one character, two units
  const struct {
    std::wstring text;
    size_t max_units;
    std::wstring expected;
  } cases[] = {
      {L"abc", 3, L"abc"},
      {L"abcd", 3, L"abc"},
      {L"ab" + emoji, 3, L"ab"},
      {L"ab" + emoji, 4, L"ab" + emoji},
      {L"a" + emoji + L"b", 3, L"a" + emoji},
      {emoji, 1, L""},
      {L"abc", 0, L""},
      // A lone low surrogate is not the first half of anything: cut as is.
      {L"a\xDC00\xDC00", 2, L"a\xDC00"},
  };
  for (const auto& c : cases) {
    std::wstring text = c.text;
    CutUtf16(text, c.max_units);
    EXPECT_EQ(text, c.expected) << c.max_units;
  }
}

TEST(TextCutTest, Utf8KeepsCharactersWhole) {
  const struct {
    std::string text;
    size_t max_bytes;
    std::string expected;
  } cases[] = {
      {"abc", 3, "abc"},
      {"abcd", 3, "abc"},
      {"a\xC5\x9F", 2, "a"},  // ş, two bytes
      {"a\xC5\x9F", 3, "a\xC5\x9F"},
      {"a\xE2\x82\xAC"
       "b",
       3, "a"},  // €, three bytes
      {"a\xE2\x82\xAC"
       "b",
       4, "a\xE2\x82\xAC"},
      {"a\xF0\x9F\x98\x80", 4, "a"},  // an emoji, four bytes
      {"a\xF0\x9F\x98\x80"
       "b",
       2, "a"},
      {"\xF0\x9F\x98\x80", 3, ""},
      {"abc", 0, ""},
  };
  for (const auto& c : cases) {
    std::string text = c.text;
    CutUtf8(text, c.max_bytes);
    EXPECT_EQ(text, c.expected) << c.max_bytes;
  }
}

}  // namespace
