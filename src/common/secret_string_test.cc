#include "common/secret_string.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <new>
#include <string>
#include <utility>

namespace {

// Whether the bytes of [begin, end) are all zero.
bool AllZero(const char* begin, const char* end) {
  return std::all_of(begin, end, [](char c) { return c == 0; });
}

// The whole buffer of |text|, beyond its length too.
bool BufferIsZero(const std::string& text) {
  return AllZero(text.data(), text.data() + text.capacity());
}

TEST(SecretStringTest, TakingAShortTextWipesTheStringItCameFrom) {
  // Seven bytes fit inside the string object, so the move copies them.
  std::string typed = "hunter2";
  const SecretString secret(std::move(typed));
  EXPECT_EQ(secret.view(), "hunter2");
  EXPECT_TRUE(typed.empty());
  EXPECT_TRUE(BufferIsZero(typed));
}

TEST(SecretStringTest, MovingASecretWipesTheMovedFromObject) {
  SecretString first(std::string("hunter2"));
  SecretString second(std::move(first));
  EXPECT_EQ(second.view(), "hunter2");
  EXPECT_TRUE(BufferIsZero(first.str()));

  SecretString third;
  third = std::move(second);
  EXPECT_EQ(third.view(), "hunter2");
  EXPECT_TRUE(BufferIsZero(second.str()));
}

TEST(SecretStringTest, ReplacingATextWipesWhatItLeavesInTheBuffer) {
  SecretString secret(std::string("a long password that surely lives on the heap"));
  const char* buffer = secret.str().data();
  secret = SecretString(std::string("short"));
  // The short text was copied into the same buffer; the rest is zero.
  ASSERT_EQ(secret.str().data(), buffer);
  EXPECT_EQ(secret.view(), "short");
  EXPECT_TRUE(AllZero(buffer + secret.size(), buffer + secret.str().capacity()));
}

TEST(SecretStringTest, DestructionWipesATextHeldInsideTheObject) {
  alignas(SecretString) std::byte storage[sizeof(SecretString)];
  auto* secret = new (storage) SecretString(std::string("hunter2"));
  const char* text = secret->str().data();
  ASSERT_GE(text, reinterpret_cast<const char*>(storage));
  ASSERT_LT(text, reinterpret_cast<const char*>(storage + sizeof(storage)));
  secret->~SecretString();
  EXPECT_TRUE(AllZero(text, text + 7));
}

TEST(SecretStringTest, CopyIsAnIndependentSecret) {
  SecretString original(std::string("hunter2"));
  SecretString copy = original.Copy();
  original.Wipe();
  EXPECT_TRUE(original.empty());
  EXPECT_EQ(copy.view(), "hunter2");
}

}  // namespace
