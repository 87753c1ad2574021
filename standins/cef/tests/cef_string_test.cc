/*
 * Tests CefString conversions between UTF-8, UTF-16 and wide strings, with U+FFFD replacing
 * ill-formed input in both directions. It also tests attached strings that write into cef_string_t
 * fields of a settings record, independent copies, empty strings and comparison.
 */
#include "include/internal/cef_string.h"

#include <gtest/gtest.h>

#include "include/internal/cef_types.h"

namespace {

struct Utf8Case {
  const char* name;
  std::string utf8;
  std::u16string utf16;
};

// Each ill-formed subpart gives one U+FFFD. A truncated sequence counts as one subpart, while the
// overlong, surrogate and above-range cases give one per byte, as the table counts. The embedded
// NUL survives because the std::string carries an explicit length.
TEST(CefStringTest, ConvertsUtf8AndReplacesEachIllFormedSubpart) {
  const Utf8Case cases[] = {
      {"ascii", "abc", u"abc"},
      {"turkish", "\xC4\xB0ncele \xC3\xBC", u"\u0130ncele \u00FC"},
      {"astral", "\xF0\x9F\x98\x80", u"\U0001F600"},
      {"lone continuation", "a\x80z", u"a\uFFFDz"},
      {"truncated three-byte", "\xE2\x82", u"\uFFFD"},
      {"overlong slash", "\xC0\xAF", u"\uFFFD\uFFFD"},
      {"encoded surrogate", "\xED\xA0\x80", u"\uFFFD\uFFFD\uFFFD"},
      {"above U+10FFFF", "\xF4\x90\x80\x80", u"\uFFFD\uFFFD\uFFFD\uFFFD"},
      {"embedded nul", std::string("a\0b", 3), std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CefString(c.utf8).ToString16(), c.utf16) << c.name;
  }
}

// An unpaired high or low surrogate becomes the three-byte UTF-8 replacement character, while a
// proper pair becomes a single four-byte sequence.
TEST(CefStringTest, Utf16ToUtf8ReplacesUnpairedSurrogates) {
  const std::u16string lone_high = u"x\xD800y";
  EXPECT_EQ(CefString(lone_high).ToString(), "x\xEF\xBF\xBDy");
  const std::u16string lone_low = u"\xDC00";
  EXPECT_EQ(CefString(lone_low).ToString(), "\xEF\xBF\xBD");
  EXPECT_EQ(CefString(u"\U0001F600").ToString(), "\xF0\x9F\x98\x80");
}

TEST(CefStringTest, WideAndUtf8ViewsAgree) {
  CefString text(L"G\u00FCle g\u00FCle");
  EXPECT_EQ(text.ToString(), "G\xC3\xBCle g\xC3\xBCle");
  EXPECT_EQ(text.ToWString(), L"G\u00FCle g\u00FCle");
  // length() counts UTF-16 code units: nine characters give 9.
  EXPECT_EQ(text.length(), 9u);
  std::string implicit = text;
  EXPECT_EQ(implicit, text.ToString());
}

// CefString(&field) refers to the record's own field, so assigning to it writes into the settings.
// The path's 14 code units show up in the field's length.
TEST(CefStringTest, AttachedStringWritesIntoTheRecordItRefersTo) {
  CefSettings settings;
  CefString(&settings.locale) = "tr-TR";
  CefString(&settings.cache_path) = L"C:\\p\\User Data";
  EXPECT_EQ(CefString(&settings.locale).ToString(), "tr-TR");
  EXPECT_EQ(settings.cache_path.length, 14u);
  // The right-hand side is a temporary copy, so assigning it back to the same field must keep
  // "tr-TR".
  CefString(&settings.locale) = CefString(&settings.locale);  // self-assignment through a copy
  EXPECT_EQ(CefString(&settings.locale).ToString(), "tr-TR");
}

TEST(CefStringTest, CopiesAreIndependent) {
  CefString a("one");
  CefString b(a);
  b = "two";
  EXPECT_EQ(a.ToString(), "one");
  EXPECT_EQ(b.ToString(), "two");
  b.clear();
  EXPECT_TRUE(b.empty());
  EXPECT_TRUE(CefString().empty());
  // Even a default-constructed string gives a c_str() that points at a terminator.
  EXPECT_EQ(CefString().c_str()[0], u'\0');
}

// Equality holds across UTF-8 and wide sources, and ordering follows code unit values.
TEST(CefStringTest, ComparesByCodeUnits) {
  EXPECT_TRUE(CefString("a") == CefString(L"a"));
  EXPECT_TRUE(CefString("a") < CefString("b"));
  EXPECT_FALSE(CefString("b") < CefString("a"));
}

}  // namespace
