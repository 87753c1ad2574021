#include "common/secure_wipe.h"

#include <gtest/gtest.h>

namespace {

template <class String>
void ExpectWholeBufferWiped(String secret) {
  const auto* buffer = secret.data();
  const size_t capacity = secret.capacity();
  SecureWipe(secret);
  EXPECT_TRUE(secret.empty());
  EXPECT_EQ(secret.data(), buffer);  // wiped in place, not moved away
  for (size_t i = 0; i < capacity; ++i) {
    ASSERT_EQ(buffer[i], 0) << "at " << i;
  }
}

TEST(SecureWipeTest, ZeroFillsBeyondTheCurrentLength) {
  std::string password = "correct horse battery staple, long enough for the heap";
  password.resize(4);  // what a longer value left behind stays in the buffer
  ExpectWholeBufferWiped(password);

  std::wstring wide = L"another long secret that lives on the heap for sure";
  wide.resize(2);
  ExpectWholeBufferWiped(wide);

  ExpectWholeBufferWiped(std::string("short"));
}

TEST(SecureWipeTest, ZeroFillsARuntimeStringBeforeEmptyingIt) {
  // A runtime string that refers to a buffer of the test, so the buffer can
  // be read after the wipe.
  char16_t buffer[] = u"hunter2";
  cef_string_t text{};
  ASSERT_EQ(cef_string_set(buffer, 7, &text, /*copy=*/0), 1);
  CefString secret(&text);
  SecureWipe(secret);
  EXPECT_TRUE(secret.empty());
  for (size_t i = 0; i < 7; ++i) {
    ASSERT_EQ(buffer[i], 0) << "at " << i;
  }
}

}  // namespace
