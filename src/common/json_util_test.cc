#include "common/json_util.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

CefRefPtr<CefDictionaryValue> DictWithDouble(double value) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetDouble("n", value);
  return dict;
}

CefRefPtr<CefDictionaryValue> DictWithInt(int value) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("n", value);
  return dict;
}

TEST(JsonUtilTest, GetDictIntRoundsDoublesHalfAwayFromZero) {
  const struct {
    double value;
    int32_t expected;
  } cases[] = {
      {2.5, 3},
      {-2.5, -3},
      {2.49, 2},
      {-0.4, 0},
      {2147483647.0, 2147483647},
      {2147483647.4, 2147483647},
      {2147483647.5, 0},  // rounds outside the range: 0, not the default
      {-2147483648.0, -2147483648},
      {-2147483648.5, 0},
      {1e12, 0},
      {std::numeric_limits<double>::infinity(), 0},
      {std::nan(""), 0},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDictInt(DictWithDouble(c.value), "n", 77), c.expected) << c.value;
  }
  EXPECT_EQ(GetDictInt(DictWithInt(-5), "n", 77), -5);
}

TEST(JsonUtilTest, GetDictUInt64TakesSignExtendedIntegersAndBoundedDoubles) {
  EXPECT_EQ(GetDictUInt64(DictWithInt(-1), "n", 9), 18446744073709551615ull);
  EXPECT_EQ(GetDictUInt64(DictWithInt(5), "n", 9), 5u);
  const struct {
    double value;
    uint64_t expected;
  } cases[] = {
      {7.99, 7},
      {0.0, 0},
      {9223372036854775808.0, 9223372036854775808ull},  // 2^63 itself
      {18446744073709551616.0, 9},                      // 2^64: the default
      {-0.5, 9},
      {1e300, 9},
      {std::numeric_limits<double>::infinity(), 9},
      {std::nan(""), 9},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GetDictUInt64(DictWithDouble(c.value), "n", 9), c.expected) << c.value;
  }
}

TEST(JsonUtilTest, GettersGiveTheDefaultForOtherTypesMissingKeysAndNull) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetInt("one", 1);
  dict->SetString("five", "5");
  dict->SetBool("yes", true);
  dict->SetString("text", "G\xC3\xBCle");

  EXPECT_FALSE(GetDictBool(dict, "one", false));  // no conversion from numbers
  EXPECT_TRUE(GetDictBool(dict, "yes", false));
  EXPECT_TRUE(GetDictBool(nullptr, "yes", true));
  EXPECT_EQ(GetDictInt(dict, "five", 42), 42);  // no conversion from strings
  EXPECT_EQ(GetDictInt(dict, "missing", 42), 42);
  EXPECT_EQ(GetDictInt(nullptr, "one", 42), 42);
  EXPECT_EQ(GetDictUInt64(dict, "yes", 3), 3u);
  EXPECT_EQ(GetDictUInt64(nullptr, "one", 3), 3u);
  EXPECT_EQ(GetDictString(dict, "text"), "G\xC3\xBCle");
  EXPECT_EQ(GetDictString(dict, "one"), "");
  EXPECT_EQ(GetDictString(nullptr, "text"), "");
}

TEST(JsonUtilTest, DictionaryToValueHoldsTheDictionary) {
  CefRefPtr<CefDictionaryValue> dict = CefDictionaryValue::Create();
  dict->SetString("type", "navigation");
  CefRefPtr<CefValue> value = DictionaryToValue(dict);
  ASSERT_EQ(value->GetType(), VTYPE_DICTIONARY);
  EXPECT_EQ(value->GetDictionary()->GetString("type").ToString(), "navigation");
}

}  // namespace
