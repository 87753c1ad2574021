/*
 * Tests CefBase64Encode against fixed encodings, a round trip through a strict local decoder for
 * every byte value, and null input. Decode accepts only what a padded standard encoder produces,
 * so the round trip also checks the alphabet and the padding.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "include/cef_parser.h"

namespace {

std::string Encode(std::string_view bytes) {
  return CefBase64Encode(bytes.data(), bytes.size()).ToString();
}

// A strict decoder for the round trip: only the standard alphabet, only
// complete groups, padding only at the end.
std::optional<std::vector<unsigned char>> Decode(const std::string& text) {
  static const std::string kAlphabet =
      "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";
  // Any text whose length is not a multiple of four is rejected before decoding starts.
  if (text.size() % 4 != 0) return std::nullopt;
  std::vector<unsigned char> bytes;
  // Each group of four characters gives 24 bits; a '=' counts as six zero bits, and each '=' drops
  // one trailing byte. Example: "Zg==" has two data characters and two pads, so only group >> 16
  // is kept, one byte.
  for (size_t i = 0; i < text.size(); i += 4) {
    unsigned int group = 0;
    int padding = 0;
    for (size_t j = 0; j < 4; ++j) {
      const char c = text[i + j];
      const bool last_group = i + 4 == text.size();
      if (c == '=' && last_group && j >= 2) {
        ++padding;
        group <<= 6;
        continue;
      }
      const size_t value = kAlphabet.find(c);
      // A data character after a '=' fails the decode, so padding can only end the text.
      if (value == std::string::npos || padding > 0) return std::nullopt;
      group = (group << 6) | static_cast<unsigned int>(value);
    }
    bytes.push_back(static_cast<unsigned char>(group >> 16));
    if (padding < 2) bytes.push_back(static_cast<unsigned char>(group >> 8));
    if (padding < 1) bytes.push_back(static_cast<unsigned char>(group));
  }
  return bytes;
}

TEST(CefBase64EncodeTest, EncodesWithPadding) {
  const struct {
    std::string bytes;
    std::string encoded;
  } cases[] = {
      {"", ""},
      {"f", "Zg=="},
      {"fo", "Zm8="},
      {"foo", "Zm9v"},
      {"foobar", "Zm9vYmFy"},
      {"\xFB\xFF\xBF", "+/+/"},
      {std::string("\0\0", 2), "AAA="},
      {"<p>Merhaba</p>", "PHA+TWVyaGFiYTwvcD4="},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Encode(c.bytes), c.encoded) << c.encoded;
  }
}

TEST(CefBase64EncodeTest, EveryByteValueRoundTrips) {
  std::vector<unsigned char> all;
  for (int i = 0; i < 256; ++i) all.push_back(static_cast<unsigned char>(i));
  for (size_t length : {size_t{254}, size_t{255}, size_t{256}}) {
    const std::vector<unsigned char> bytes(all.begin(), all.begin() + length);
    const std::string encoded = CefBase64Encode(bytes.data(), bytes.size()).ToString();
    // The lengths leave remainders of 2, 0 and 1 when divided by 3, covering one, no and two pads:
    // 254 and 255 bytes give 340 characters, 256 gives 344.
    EXPECT_EQ(encoded.size(), (length + 2) / 3 * 4);
    EXPECT_EQ(Decode(encoded), bytes) << length;
  }
}

// Null data yields an empty string even when a nonzero length is given.
TEST(CefBase64EncodeTest, NoDataGivesAnEmptyString) {
  EXPECT_TRUE(CefBase64Encode(nullptr, 0).empty());
  EXPECT_TRUE(CefBase64Encode(nullptr, 5).empty());
}

}  // namespace
