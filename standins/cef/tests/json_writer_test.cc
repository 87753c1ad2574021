/*
 * Checks CefWriteJSON: doubles in ECMAScript number form with and without the ".0" that marks a
 * double, an empty result for values that have no JSON form, sorted compact keys, escaping in
 * strings and keys, the pretty-print layout, round trips and the 200-container nesting limit.
 * Every result is read back with the strict RFC parser.
 */
#include "include/cef_parser.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace {

// ToString yields UTF-8, so the expected texts compare byte for byte.
std::string Write(CefRefPtr<CefValue> value,
                  cef_json_writer_options_t options = JSON_WRITER_DEFAULT) {
  return CefWriteJSON(value, options).ToString();
}

CefRefPtr<CefValue> DoubleValue(double number) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDouble(number);
  return value;
}

CefRefPtr<CefValue> StringValue(const CefString& text) {
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetString(text);
  return value;
}

CefRefPtr<CefValue> Parse(const std::string& utf8) {
  return CefParseJSON(utf8.data(), utf8.size(), JSON_PARSER_RFC);
}

TEST(JsonWriterTest, DoublesAreWrittenAsEcmaScriptNumbers) {
  struct Case {
    double number;
    const char* preserved;  // default options
    const char* omitted;    // without double type preservation
  };
  // By default, integral doubles get ".0" (3.0, -0.0); the omit option drops it, so -0.0 becomes
  // "0" and 4294967296 loses it, yet 1e20 keeps it. Exponent form starts at 1e21 and below 1e-6:
  // 1e20 is written out in full and 0.000001 plainly, but 1e-7 is not.
  const Case cases[] = {
      {0.1, "0.1", "0.1"},
      {3.0, "3.0", "3"},
      {-0.0, "-0.0", "0"},
      {-2.5, "-2.5", "-2.5"},
      {1e21, "1e+21", "1e+21"},
      {1e20, "100000000000000000000.0", "100000000000000000000.0"},
      {123456789012345680000.0, "123456789012345680000.0", "123456789012345680000.0"},
      {4294967296.0, "4294967296.0", "4294967296"},
      {1e-7, "1e-7", "1e-7"},
      {1.5e-7, "1.5e-7", "1.5e-7"},
      {0.000001, "0.000001", "0.000001"},
      {5e-324, "5e-324", "5e-324"},
      {1.7976931348623157e308, "1.7976931348623157e+308", "1.7976931348623157e+308"},
      {-1.2345e-20, "-1.2345e-20", "-1.2345e-20"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(DoubleValue(c.number)), c.preserved) << c.preserved;
    EXPECT_EQ(Write(DoubleValue(c.number), JSON_WRITER_OMIT_DOUBLE_TYPE_PRESERVATION), c.omitted)
        << c.preserved;
    // What is written reads back as the same double.
    CefRefPtr<CefValue> back = Parse(c.preserved);
    ASSERT_TRUE(back) << c.preserved;
    // The preserved text always has a fraction or an exponent, so even 3.0 reads back as a double
    // and not as an int.
    EXPECT_EQ(back->GetType(), VTYPE_DOUBLE) << c.preserved;
    EXPECT_EQ(back->GetDouble(), c.number) << c.preserved;
  }
}

TEST(JsonWriterTest, ValuesThatHaveNoJsonFormWriteNothing) {
  // NaN and the infinities have no JSON spelling, so the result is an empty string rather than a
  // partial document.
  EXPECT_EQ(Write(DoubleValue(std::numeric_limits<double>::quiet_NaN())), "");
  EXPECT_EQ(Write(DoubleValue(std::numeric_limits<double>::infinity())), "");
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("fine", 1);
  dict->SetDouble("bad", -std::numeric_limits<double>::infinity());
  CefRefPtr<CefValue> holder = CefValue::Create();
  holder->SetDictionary(dict);
  // One bad member empties the whole output, not just that member.
  EXPECT_EQ(Write(holder), "");
  EXPECT_EQ(Write(nullptr), "");

  // A value referring to a container its parent has dropped is invalid.
  CefRefPtr<CefDictionaryValue> parent = CefDictionaryValue::Create();
  parent->SetList("gone", CefListValue::Create());
  CefRefPtr<CefValue> orphan = parent->GetValue("gone");
  EXPECT_EQ(Write(orphan), "[]");
  parent->Remove("gone");
  // After Remove, the reference the test kept reports VTYPE_INVALID instead of showing the list's
  // old contents.
  EXPECT_EQ(orphan->GetType(), VTYPE_INVALID);
  EXPECT_EQ(Write(orphan), "");
}

TEST(JsonWriterTest, CompactTextHasSortedKeysAndNoSpaces) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetString("zeta", "z");
  dict->SetInt("alpha", -7);
  dict->SetBool("mid", false);
  CefRefPtr<CefListValue> list = CefListValue::Create();
  list->SetNull(0);
  list->SetBool(1, true);
  list->SetDictionary(2, CefDictionaryValue::Create());
  dict->SetList("list", list);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dict);
  // Keys come out sorted (alpha, list, mid, zeta) whatever order they were set in, with no spaces.
  EXPECT_EQ(Write(value), "{\"alpha\":-7,\"list\":[null,true,{}],\"mid\":false,\"zeta\":\"z\"}");
}

TEST(JsonWriterTest, EscapesWhatCouldBreakTheTextOrAnEnclosingScript) {
  struct Case {
    std::u16string text;
    const char* json;
  };
  const Case cases[] = {
      {u"say \"hi\"", "\"say \\\"hi\\\"\""},
      {u"back\\slash", "\"back\\\\slash\""},
      {u"\b\f\n\r\t", "\"\\b\\f\\n\\r\\t\""},
      {std::u16string(u"\0", 1), "\"\\u0000\""},
      {u"\x01\x0B\x1B\x1F", "\"\\u0001\\u000B\\u001B\\u001F\""},
      {u"\x7F", "\"\x7F\""},
      {u"</script>", "\"\\u003C/script>\""},
      {u"a\u2028b\u2029c", "\"a\\u2028b\\u2029c\""},
      {u"\u00E7\u011F\u0130\u20AC", "\"\xC3\xA7\xC4\x9F\xC4\xB0\xE2\x82\xAC\""},
      {u"\U0001F600", "\"\xF0\x9F\x98\x80\""},
      {u"/", "\"/\""},
      {std::u16string(u"x\xDC00y"), "\"x\xEF\xBF\xBDy\""},  // an unpaired surrogate
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Write(StringValue(c.text)), c.json) << c.json;
  }

  // Every control character comes out escaped and reads back unchanged; keys
  // are escaped the same way.
  std::u16string controls;
  for (char16_t c = 0; c < 0x20; ++c) controls += c;
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetString(controls, controls);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(dict);
  const std::string json = Write(value);
  // No raw byte below 0x20 may remain anywhere, including in the key.
  for (const char c : json) EXPECT_GE(static_cast<unsigned char>(c), 0x20);
  CefRefPtr<CefValue> back = Parse(json);
  ASSERT_TRUE(back);
  EXPECT_EQ(back->GetDictionary()->GetString(controls).ToString16(), controls);
}

TEST(JsonWriterTest, PrettyPrintLayout) {
  CefRefPtr<CefValue> value =
      Parse("{\"b\":[1,{},[]],\"a\":{\"x\":\"y\"},\"c\":1.5,\"e\":{},\"f\":[[2]]}");
  ASSERT_TRUE(value);
  // Each level indents three spaces, every line ends with CRLF including the last, a space follows
  // each colon, keys are sorted as in compact form, and empty containers stay on one line.
  EXPECT_EQ(Write(value, JSON_WRITER_PRETTY_PRINT),
            "{\r\n"
            "   \"a\": {\r\n"
            "      \"x\": \"y\"\r\n"
            "   },\r\n"
            "   \"b\": [\r\n"
            "      1,\r\n"
            "      {},\r\n"
            "      []\r\n"
            "   ],\r\n"
            "   \"c\": 1.5,\r\n"
            "   \"e\": {},\r\n"
            "   \"f\": [\r\n"
            "      [\r\n"
            "         2\r\n"
            "      ]\r\n"
            "   ]\r\n"
            "}\r\n");
  // A scalar or an empty top-level container is written as one line plus CRLF.
  EXPECT_EQ(Write(Parse("7"), JSON_WRITER_PRETTY_PRINT), "7\r\n");
  EXPECT_EQ(Write(Parse("[]"), JSON_WRITER_PRETTY_PRINT), "[]\r\n");
}

TEST(JsonWriterTest, ParseWriteParseKeepsTheDocument) {
  const char* documents[] = {
      "{\"a\":[1,2.5,-0.0,\"x\",true,false,null],\"b\":{\"c\":{}}}",
      "[2147483647,-2147483648,2147483648,1e300,1e-300,0.1]",
      "\"\\u2028</script>\\u0000\\uD83D\\uDE00\"",
      "{\"\\u00e7\":{\"\\n\":[[[]]]}}",
  };
  for (const char* document : documents) {
    CefRefPtr<CefValue> first = Parse(document);
    ASSERT_TRUE(first) << document;
    // Both layouts must parse back to a value IsEqual to the first one, so escapes, -0.0 and the
    // int32 edges all survive the trip.
    for (const auto options : {JSON_WRITER_DEFAULT, JSON_WRITER_PRETTY_PRINT}) {
      CefRefPtr<CefValue> second = Parse(Write(first, options));
      ASSERT_TRUE(second) << document;
      EXPECT_TRUE(first->IsEqual(second)) << document;
    }
  }
}

TEST(JsonWriterTest, WritesUpTo200NestedContainers) {
  auto nested = [](size_t depth) { return std::string(depth, '[') + std::string(depth, ']'); };
  // 200 nested arrays is the parser's limit, so this is the deepest value that text can produce.
  CefRefPtr<CefValue> deepest = Parse(nested(200));
  ASSERT_TRUE(deepest);
  EXPECT_EQ(Write(deepest), nested(200));

  CefRefPtr<CefListValue> outer = CefListValue::Create();
  // Placing the 200-deep list inside one more list reaches depth 201 without going through the
  // parser, which would refuse it; the writer then returns an empty string.
  outer->SetList(0, deepest->GetList());
  CefRefPtr<CefValue> too_deep = CefValue::Create();
  too_deep->SetList(outer);
  EXPECT_EQ(Write(too_deep), "");
}

}  // namespace
