#include "common/text_checks.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(TextChecksTest, IsValidTabId) {
  const struct {
    std::string id;
    bool expected;
  } cases[] = {
      {"tab-1_A9", true},
      {"x", true},
      {std::string(128, 'a'), true},
      {std::string(129, 'a'), false},
      {"", false},
      {"tab 1", false},
      {"tab.1", false},
      {"tab/1", false},
      {"sekme\xC3\xBC", false},  // a non-ASCII letter
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsValidTabId(c.id), c.expected) << c.id;
  }
}

TEST(TextChecksTest, IsPrintableToken) {
  const struct {
    std::string text;
    bool expected;
  } cases[] = {
      {"Tavrin 0.8.1 G\xC3\xBCz", true},
      {"stable", true},
      {std::string(64, 'x'), true},
      {std::string(65, 'x'), false},
      {"", false},
      {"a\tb", false},
      {"a\x7F", false},
      {"line\n", false},
      {std::string("a\0b", 3), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsPrintableToken(c.text), c.expected) << c.text;
  }
}

}  // namespace
