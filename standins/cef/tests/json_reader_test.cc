/*
 * Checks CefParseJSON against RFC 8259: which numbers become ints and which become doubles, every
 * kind of value, escapes and surrogates, the inputs it must refuse with or without the
 * trailing-comma option, UTF-8 checking, a leading byte order mark, the 200-container nesting
 * limit and very deep input. A null result from Parse counts as a refusal.
 */
#include "include/cef_parser.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The data and length are passed explicitly, so NUL bytes inside the text reach the parser instead
// of ending the input.
CefRefPtr<CefValue> Parse(const std::string& utf8,
                          cef_json_parser_options_t options = JSON_PARSER_RFC) {
  return CefParseJSON(utf8.data(), utf8.size(), options);
}

// Nested(3) is "[[[]]]": depth opening brackets followed by as many closing ones.
std::string Nested(size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); }

struct NumberCase {
  const char* text;
  CefValueType type;
  double value;
};

TEST(JsonReaderTest, IntegersThatFit32BitsAreIntsEverythingElseDoubles) {
  // GetDouble is compared for ints too, so each case gives its value as a double. 2147483647 is
  // the largest int32 and stays an int, while 2147483648 becomes a double; "-0" has no fraction
  // and reads as the int 0.
  const NumberCase cases[] = {
      {"0", VTYPE_INT, 0},
      {"2147483647", VTYPE_INT, 2147483647.0},
      {"2147483648", VTYPE_DOUBLE, 2147483648.0},
      {"-2147483648", VTYPE_INT, -2147483648.0},
      {"-2147483649", VTYPE_DOUBLE, -2147483649.0},
      {"-0", VTYPE_INT, 0},
      {"1.0", VTYPE_DOUBLE, 1.0},
      {"1e2", VTYPE_DOUBLE, 100.0},
      {"1E+2", VTYPE_DOUBLE, 100.0},
      {"-2.5e-3", VTYPE_DOUBLE, -0.0025},
      {"99999999999999999999", VTYPE_DOUBLE, 1e20},
      {"1.7976931348623157e308", VTYPE_DOUBLE, 1.7976931348623157e308},
      {"5e-324", VTYPE_DOUBLE, 5e-324},
      {"1e-400", VTYPE_DOUBLE, 0.0},  // too small for a double: zero
      {"0.000123e-330", VTYPE_DOUBLE, 0.0},
      {"1e-99999999999999999999", VTYPE_DOUBLE, 0.0},
      {"0e99999999999999999999", VTYPE_DOUBLE, 0.0},
  };
  // Values too small for a double read as zero, while values too large are refused, as
  // RefusesWhatRfc8259Refuses shows.
  for (const auto& c : cases) {
    CefRefPtr<CefValue> value = Parse(c.text);
    ASSERT_TRUE(value) << c.text;
    EXPECT_EQ(value->GetType(), c.type) << c.text;
    EXPECT_EQ(value->GetDouble(), c.value) << c.text;
  }
  // With a fraction, -0.0 is a double, and its sign bit must survive, which an int 0 could not
  // carry.
  CefRefPtr<CefValue> negative_zero = Parse("-0.0");
  ASSERT_TRUE(negative_zero);
  EXPECT_TRUE(std::signbit(negative_zero->GetDouble()));
}

TEST(JsonReaderTest, ReadsEveryKindOfValue) {
  CefRefPtr<CefValue> value = Parse(
      " \t\r\n{\"s\": \"a\\\"\\\\\\/\\b\\f\\n\\r\\tz\", \"t\": true, \"f\": false, \"n\": null,"
      " \"l\": [1, [], {}], \"d\": {\"k\": \"v\"}, \"k\": 1, \"k\": 2} \r\n");
  ASSERT_TRUE(value);
  CefRefPtr<CefDictionaryValue> dict = value->GetDictionary();
  ASSERT_TRUE(dict);
  EXPECT_EQ(dict->GetString("s").ToString(), "a\"\\/\b\f\n\r\tz");
  EXPECT_TRUE(dict->GetBool("t"));
  EXPECT_EQ(dict->GetType("f"), VTYPE_BOOL);
  EXPECT_EQ(dict->GetType("n"), VTYPE_NULL);
  EXPECT_EQ(dict->GetList("l")->GetSize(), 3u);
  EXPECT_EQ(dict->GetList("l")->GetType(2), VTYPE_DICTIONARY);
  EXPECT_EQ(dict->GetDictionary("d")->GetString("k").ToString(), "v");
  EXPECT_EQ(dict->GetInt("k"), 2);  // the last duplicate wins
  // Seven distinct keys, because the duplicate "k" is counted once.
  EXPECT_EQ(dict->GetSize(), 7u);

  // A lone scalar is a whole document; the top level need not be an object or an array.
  for (const char* scalar : {"\"top\"", "true", "null", "-1"}) {
    EXPECT_TRUE(Parse(scalar)) << scalar;
  }
}

TEST(JsonReaderTest, DecodesUnicodeEscapes) {
  struct Case {
    const char* json;
    std::u16string text;
  };
  // The third case is raw UTF-8 rather than an escape. The last one keeps an escaped NUL, so its
  // expected text is built with an explicit length of 3.
  const Case cases[] = {
      {"\"\\u0041\\u00e9\\u20AC\"", u"A\u00E9\u20AC"},
      {"\"\\uD83D\\uDE00\"", u"\U0001F600"},  // a surrogate pair of escapes
      {"\"\xF0\x9F\x98\x80\"", u"\U0001F600"},
      {"\"a\\u0000b\"", std::u16string(u"a\0b", 3)},
  };
  for (const auto& c : cases) {
    CefRefPtr<CefValue> value = Parse(c.json);
    ASSERT_TRUE(value) << c.json;
    EXPECT_EQ(value->GetString().ToString16(), c.text) << c.json;
  }
}

TEST(JsonReaderTest, RefusesWhatRfc8259Refuses) {
  // Each entry breaks one rule: missing separators, non-string keys, single quotes, comments,
  // non-finite, malformed or overflowing numbers, unknown escapes, lone or reversed surrogates,
  // raw control characters, unterminated input, trailing content and leading characters that are
  // not JSON whitespace.
  const std::string cases[] = {
      "",
      "   ",
      "[1 2]",
      "{\"a\" 1}",
      "{a:1}",
      "{1:1}",
      "['x']",
      "[1] // note",
      "/* note */ 1",
      "NaN",
      "Infinity",
      "-Infinity",
      "01",
      "-01",
      "+1",
      ".5",
      "5.",
      "1e",
      "1e+",
      "-",
      "0x10",
      "1e400",
      "-1e400",
      "0.001e99999999999999999999",
      "tru",
      "nul",
      "True",
      "\"\\x41\"",
      "\"\\v\"",
      "\"\\'\"",
      "\"\\u12\"",
      "\"\\u12G4\"",
      "\"\\uD800\"",
      "\"\\uD800x\"",
      "\"\\uD800\\u0041\"",
      "\"\\uDC00\"",
      "\"\\uDE00\\uD83D\"",
      "\"tab\there\"",
      "\"line\nbreak\"",
      std::string("\"nul\0\"", 6),
      "\"\x1F\"",
      "\"unterminated",
      "[1",
      "{\"a\":1",
      "[1]]",
      "{} {}",
      "1 x",
      "\f1",
      "\v1",
      "\xC2\xA0"
      "1",
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Parse(c)) << c;
    // The trailing-comma option must loosen nothing else.
    EXPECT_FALSE(Parse(c, JSON_PARSER_ALLOW_TRAILING_COMMAS)) << c << " (trailing commas allowed)";
  }
}

TEST(JsonReaderTest, TrailingCommasOnlyWithTheOption) {
  for (const char* text : {"[1,]", "[1 , ]", "{\"a\":1,}", "{\"a\":[{},],}"}) {
    EXPECT_FALSE(Parse(text)) << text;
    EXPECT_TRUE(Parse(text, JSON_PARSER_ALLOW_TRAILING_COMMAS)) << text;
  }
  // The option allows one comma after a last element, never an empty element or a comma with
  // nothing before it.
  for (const char* text : {"[,]", "{,}", "[1,,]", "[1,,2]"}) {
    EXPECT_FALSE(Parse(text, JSON_PARSER_ALLOW_TRAILING_COMMAS)) << text;
  }
  CefRefPtr<CefValue> list = Parse("[1,2,]", JSON_PARSER_ALLOW_TRAILING_COMMAS);
  ASSERT_TRUE(list);
  EXPECT_EQ(list->GetList()->GetSize(), 2u);
}

TEST(JsonReaderTest, RefusesInvalidUtf8Anywhere) {
  // Bytes that are not valid UTF-8 fail the whole parse, whether they sit inside a string or
  // before or after the document.
  const std::string cases[] = {
      "\"\x80\"",     "\"\xC0\xAF\"", "\"\xED\xA0\x80\"", "\"\xF4\x90\x80\x80\"",
      "\"\xE2\x82\"", "[1]\xFF",      "\xFE[1]",
  };
  for (const auto& c : cases) {
    EXPECT_FALSE(Parse(c)) << c;
  }
}

TEST(JsonReaderTest, UnicodeTextIsReadAsUtf8WithLoneSurrogatesReplaced) {
  const std::u16string text = u"[\"\U0001F600\", \"\xD800\"]";
  // For UTF-16 input, a lone surrogate becomes U+FFFD instead of causing a refusal, and the parser
  // options still apply.
  CefRefPtr<CefValue> value = CefParseJSON(CefString(text), JSON_PARSER_RFC);
  ASSERT_TRUE(value);
  EXPECT_EQ(value->GetList()->GetString(0).ToString16(), u"\U0001F600");
  EXPECT_EQ(value->GetList()->GetString(1).ToString16(), u"\uFFFD");
  EXPECT_FALSE(CefParseJSON(CefString(u"[1,]"), JSON_PARSER_RFC));
}

TEST(JsonReaderTest, SkipsALeadingByteOrderMark) {
  EXPECT_TRUE(Parse("\xEF\xBB\xBF{}"));
  EXPECT_FALSE(Parse("{}\xEF\xBB\xBF"));
}

TEST(JsonReaderTest, NestsUpTo200Containers) {
  // Each array or object is one level: 200 levels parse and 201 do not, and wrapping the 200
  // objects in one more array also makes 201.
  EXPECT_TRUE(Parse(Nested(200)));
  EXPECT_FALSE(Parse(Nested(201)));
  std::string objects;
  for (int i = 0; i < 200; ++i) objects += "{\"a\":";
  objects += "1" + std::string(200, '}');
  EXPECT_TRUE(Parse(objects));
  EXPECT_FALSE(Parse("[" + objects + "]"));
}

TEST(JsonReaderTest, VeryDeepInputIsRefusedWithoutExhaustingTheStack) {
  // Input far past the limit must end with a refusal, without recursing once per level until the
  // program crashes.
  EXPECT_FALSE(Parse(std::string(100000, '[')));
  EXPECT_FALSE(Parse(Nested(100000)));
  std::string objects;
  for (int i = 0; i < 100000; ++i) objects += "{\"a\":";
  EXPECT_FALSE(Parse(objects));
}

}  // namespace
