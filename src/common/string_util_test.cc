#include "common/string_util.h"

#include <gtest/gtest.h>

namespace {

TEST(StringUtilTest, Utf8ToWideConvertsWellFormedText) {
  EXPECT_EQ(Utf8ToWide("Tavrin"), L"Tavrin");
  EXPECT_EQ(Utf8ToWide("\xC4\xB0ncele"), L"\u0130ncele");
  EXPECT_EQ(Utf8ToWide("\xF0\x9F\x98\x80"), L"\U0001F600");
  EXPECT_EQ(Utf8ToWide(std::string("a\0b", 3)), std::wstring(L"a\0b", 3));
}

TEST(StringUtilTest, Utf8ToWideRefusesIllFormedInputWhole) {
  const char* const bad[] = {"abc\x80", "\xC0\xAF", "\xED\xA0\x80", "ok\xE2\x82"};
  for (const char* text : bad) {
    EXPECT_EQ(Utf8ToWide(text), L"") << text;
  }
  EXPECT_EQ(Utf8ToWide(""), L"");
}

TEST(StringUtilTest, WideToUtf8RefusesUnpairedSurrogates) {
  EXPECT_EQ(WideToUtf8(L"G\u00FCle"), "G\xC3\xBCle");
  EXPECT_EQ(WideToUtf8(L"\U0001F600"), "\xF0\x9F\x98\x80");
  EXPECT_EQ(WideToUtf8(std::wstring(1, wchar_t(0xD800))), "");
  EXPECT_EQ(WideToUtf8(std::wstring(L"a") + wchar_t(0xDC00)), "");
  EXPECT_EQ(WideToUtf8(L""), "");
}

}  // namespace
