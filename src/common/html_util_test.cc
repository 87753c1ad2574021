/*
 * Checks the five escapes, that a reference already escaped is escaped again, and that UTF-8
 * passes unchanged. Also checks that data URLs carry no raw +, / or = from Base64.
 */
#include "common/html_util.h"

#include <gtest/gtest.h>

namespace {

TEST(HtmlUtilTest, EscapeHtmlReplacesTheFiveSpecialCharactersInPlace) {
  EXPECT_EQ(EscapeHtml("a\"b&c'd<e>f"), "a&quot;b&amp;c&#39;d&lt;e&gt;f");
  EXPECT_EQ(EscapeHtml("</script><script>alert('x')</script>"),
            "&lt;/script&gt;&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt;");
  EXPECT_EQ(EscapeHtml("&amp;"), "&amp;amp;");
  const std::string plain = "G\xC3\xBCle g\xC3\xBCle, \xE2\x82\xBA 5 = 5";
  EXPECT_EQ(EscapeHtml(plain), plain);
  EXPECT_EQ(EscapeHtml(""), "");
}

TEST(HtmlUtilTest, HtmlToDataUrlPercentEncodesTheBase64) {
  // The Base64 of this page holds +, / and =, which must not reach the URL raw.
  EXPECT_EQ(HtmlToDataUrl("<p>\xC3\xBC?>>></p>"),
            "data:text/html;base64,PHA%2Bw7w%2FPj4%2BPC9wPg%3D%3D");
  // An empty page gives just the prefix.
  EXPECT_EQ(HtmlToDataUrl(""), "data:text/html;base64,");
}

}  // namespace
