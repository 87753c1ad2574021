/*
 * Feeds ReadHandOverUrl hand-built COPYDATASTRUCT messages, pointing lpData at a wide string and
 * setting cbData and dwData freely, to check what it accepts and refuses.
 */
#include "browser/hand_over_message.h"

#include <gtest/gtest.h>

namespace {

constexpr ULONG_PTR kTag = 0x54415652;

std::optional<std::wstring> Read(std::wstring text, DWORD bytes, ULONG_PTR tag = kTag) {
  COPYDATASTRUCT data = {};
  data.dwData = tag;
  data.cbData = bytes;
  data.lpData = text.data();
  return ReadHandOverUrl(&data);
}

// Two bytes per wchar_t, the unit size on Windows.
DWORD BytesOf(const std::wstring& text) { return static_cast<DWORD>(text.size() * 2); }

TEST(HandOverMessageTest, AcceptsTheUrlWithTrailingNuls) {
  const std::wstring url = L"https://example.com/a?b=\u00FC";
  EXPECT_EQ(Read(url + L'\0', BytesOf(url) + 2), url);
  EXPECT_EQ(Read(url + std::wstring(3, L'\0'), BytesOf(url) + 6), url);
  EXPECT_EQ(Read(url, BytesOf(url)), url);  // no terminator at all
}

TEST(HandOverMessageTest, RefusesMalformedMessages) {
  const std::wstring url = L"https://example.com/";
  EXPECT_EQ(Read(url, BytesOf(url), kTag + 1), std::nullopt);    // another tag
  EXPECT_EQ(Read(url + L'\0', BytesOf(url) + 1), std::nullopt);  // odd size
  EXPECT_EQ(Read(std::wstring(L"a\0b", 3), 6), std::nullopt);    // NUL inside
  EXPECT_EQ(Read(std::wstring(2, L'\0'), 4), std::nullopt);      // nothing but NULs
  EXPECT_EQ(Read(L"x", 0), std::nullopt);                        // below 2 bytes
  // 32769 units give 65538 bytes, one unit over the limit. Claiming only 65536 bytes reads the
  // first 32768 units, so the size field decides, not the string's length.
  const std::wstring long_url(32769, L'a');
  EXPECT_EQ(Read(long_url, 65538), std::nullopt);               // over 65536 bytes
  EXPECT_EQ(Read(long_url, 65536), std::wstring(32768, L'a'));  // the largest accepted
  EXPECT_EQ(ReadHandOverUrl(nullptr), std::nullopt);
  // The right tag and size with no data pointer are refused.
  COPYDATASTRUCT no_data = {kTag, 4, nullptr};
  EXPECT_EQ(ReadHandOverUrl(&no_data), std::nullopt);
}

}  // namespace
