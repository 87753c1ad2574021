/*
 * Checks CefURIEncode on UTF-16 text. Letters, digits and -_.!~*'() pass unchanged, every other
 * byte of the UTF-8 form becomes an uppercase %XX escape, and a space becomes + only when asked.
 */
#include <gtest/gtest.h>

#include <string>

#include "include/cef_parser.h"

namespace {

struct EncodeCase {
  std::u16string text;
  bool use_plus;
  std::string encoded;
};

TEST(CefURIEncodeTest, EncodesEveryByteOutsideTheUnreservedSet) {
  const EncodeCase cases[] = {
      {u"", false, ""},
      {u"AZaz09-_.!~*'()", false, "AZaz09-_.!~*'()"},
      {u"a b", false, "a%20b"},
      {u"a b", true, "a+b"},
      {u"+/=", false, "%2B%2F%3D"},
      {u"http://x.example/a?b=c&d#e", false, "http%3A%2F%2Fx.example%2Fa%3Fb%3Dc%26d%23e"},
      {u"<\"%\\>", true, "%3C%22%25%5C%3E"},
      {u"\u00FC\u0130", false, "%C3%BC%C4%B0"},
      {u"\U0001F600", false, "%F0%9F%98%80"},
      {std::u16string(u"\0\x1F\x7F", 3), false, "%00%1F%7F"},
  };
  for (const EncodeCase& c : cases) {
    EXPECT_EQ(CefURIEncode(CefString(c.text), c.use_plus).ToString(), c.encoded) << c.encoded;
  }
}

}  // namespace
