/*
 * Checks the error page's fixed head, the escaping of the error text and URL, and which failures
 * replace the page.
 */
#include "browser/error_page.h"

#include <gtest/gtest.h>

#include "common/html_util.h"
#include "include/internal/cef_types_content.h"

namespace {

TEST(ErrorPageTest, ShowsTheTextAndTheUrlAsTheyStandWithTheCode) {
  const std::string page = BuildErrorPage(ERR_NAME_NOT_RESOLVED, "net::ERR_NAME_NOT_RESOLVED",
                                          "https://example.com/a?b=c");
  EXPECT_TRUE(
      page.starts_with("<!doctype html><meta charset=\"utf-8\"><title>Tavrin yükleme hatası</title>"
                       "<style>body{font:16px system-ui;margin:48px;color:#202124}"
                       "code{display:block;margin-top:16px}</style><h1>Sayfa yüklenemedi</h1><p>"))
      << page;
  // The code is written as its signed number, here -105, in parentheses after the URL.
  EXPECT_TRUE(
      page.ends_with("<p>net::ERR_NAME_NOT_RESOLVED</p>"
                     "<code>https://example.com/a?b=c (-105)</code>"))
      << page;
}

TEST(ErrorPageTest, NothingFromOutsideReadsAsMarkup) {
  const std::string page =
      BuildErrorPage(-2, "<b>\"x\" & 'y'</b>", "https://e.com/<script>alert('x')</script>");
  const std::string body = page.substr(page.find("<p>"));
  // Angle brackets, both quote marks and ampersands are escaped, in the text and the URL alike.
  EXPECT_EQ(body,
            "<p>&lt;b&gt;&quot;x&quot; &amp; &#39;y&#39;&lt;/b&gt;</p>"
            "<code>https://e.com/&lt;script&gt;alert(&#39;x&#39;)&lt;/script&gt; (-2)</code>")
      << body;
}

TEST(ErrorPageTest, NonAsciiIsWrittenAsUtf8AndEmptyTextsStayEmpty) {
  // An empty text and URL leave empty elements holding just the code, and non-ASCII text passes
  // through as UTF-8 unescaped.
  EXPECT_TRUE(BuildErrorPage(-7, "", "").ends_with("<p></p><code> (-7)</code>"));
  EXPECT_TRUE(BuildErrorPage(-7, "Zaman aşımı", "https://ör.nek/ğ")
                  .ends_with("<p>Zaman aşımı</p><code>https://ör.nek/ğ (-7)</code>"));
  EXPECT_TRUE(BuildErrorPage(42, "x", "").ends_with(" (42)</code>"));
}

TEST(ErrorPageTest, ShownForEveryFailureButAbortsAndDataUrls) {
  // The error page's own data URL must be refused, or a failure to show it would bring it up again
  // without end.
  const std::string error_page_url = HtmlToDataUrl(BuildErrorPage(-105, "x", "y"));
  struct Case {
    int code;
    std::string url;
    bool shown;
  } cases[] = {
      {ERR_NAME_NOT_RESOLVED, "https://example.com/", true},
      {ERR_FAILED, "file:///C:/missing.html", true},
      {ERR_ABORTED, "https://example.com/", false},
      {ERR_FAILED, "data:text/html,hi", false},
      {ERR_FAILED, "DATA:text/html,hi", false},
      {ERR_FAILED, error_page_url, false},
  };
  // "DATA:" is refused too, because the first five characters are lowercased before the prefix
  // test.
  for (const Case& c : cases) {
    EXPECT_EQ(ShouldShowErrorPage(c.code, c.url), c.shown) << c.code << " " << c.url;
  }
}

}  // namespace
