#include "common/random_id.h"

#include <gtest/gtest.h>

#include <set>

namespace {

TEST(RandomIdTest, GivesThirtyTwoLowerCaseHexDigitsThatDoNotRepeat) {
  std::set<std::string> seen;
  for (int i = 0; i < 64; ++i) {
    const std::string id = RandomHexId();
    ASSERT_EQ(id.size(), 32u);
    EXPECT_EQ(id.find_first_not_of("0123456789abcdef"), std::string::npos) << id;
    seen.insert(id);
  }
  EXPECT_EQ(seen.size(), 64u);
}

}  // namespace
