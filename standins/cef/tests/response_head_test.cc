/*
 * Tests the helpers that read an HTTP response head: raw header lines into name and value pairs,
 * lookup without regard to case, a Content-Type split into mime type and charset, and the scheme
 * and realm of the first auth challenge.
 */
#include "src/response_head.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using cef_internal::ParseAuthChallenge;
using cef_internal::ParseHeaderLines;
using cef_internal::ResponseHead;
using cef_internal::SplitContentType;
using Headers = std::vector<std::pair<std::string, std::string>>;

TEST(ResponseHeadTest, ReadsHeaderLinesAfterTheStatusLine) {
  // The status line is skipped and values are trimmed. Lines with no colon or no name are dropped,
  // and a bare LF also ends a line. Only the first colon splits, so later colons stay in the
  // value.
  const Headers headers = ParseHeaderLines(
      "HTTP/1.1 200 OK\r\nContent-Type:  text/html \r\nX-Empty:\r\nno colon here\r\n"
      ": nameless\r\nSet-Cookie: a=1\nSet-Cookie: b=2: with colon\r\n\r\n");
  EXPECT_EQ(headers, (Headers{{"Content-Type", "text/html"},
                              {"X-Empty", ""},
                              {"Set-Cookie", "a=1"},
                              {"Set-Cookie", "b=2: with colon"}}));

  ResponseHead head;
  head.headers = headers;
  // Lookup ignores case and returns the first of repeated headers.
  EXPECT_EQ(head.Find("content-TYPE").value_or("-"), "text/html");
  EXPECT_EQ(head.Find("set-cookie").value_or("-"), "a=1");
  EXPECT_FALSE(head.Find("Location").has_value());
}

TEST(ResponseHeadTest, SplitsTheContentType) {
  struct Case {
    const char* value;
    const char* mime;
    const char* charset;
  };
  // Both parts are lowercased. The charset may be quoted and may sit among other parameters in any
  // case, but a parameter that merely ends in charset does not count.
  const Case cases[] = {
      {"text/html; charset=UTF-8", "text/html", "utf-8"},
      {"Application/JSON", "application/json", ""},
      {"text/plain;format=flowed;Charset=\"ISO-8859-1\"", "text/plain", "iso-8859-1"},
      {"text/plain; notcharset=x", "text/plain", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const auto [mime, charset] = SplitContentType(c.value);
    EXPECT_EQ(mime, c.mime) << c.value;
    EXPECT_EQ(charset, c.charset) << c.value;
  }
}

TEST(ResponseHeadTest, ReadsTheFirstChallenge) {
  struct Case {
    const char* value;
    const char* scheme;
    const char* realm;
  };
  // The scheme is lowercased and the realm unquoted, with backslash escapes removed. The realm key
  // matches in any case, but only as a whole name, and challenges after the first are ignored.
  const Case cases[] = {
      {"Basic realm=\"fixture\"", "basic", "fixture"},
      {"Digest qop=\"auth\", REALM=\"a \\\"b\\\"\", nonce=\"n\"", "digest", "a \"b\""},
      {"Basic realm=plain, Negotiate", "basic", "plain"},
      {"NTLM", "ntlm", ""},
      {"Bearer xrealm=\"no\"", "bearer", ""},
      {"", "", ""},
  };
  for (const Case& c : cases) {
    const auto [scheme, realm] = ParseAuthChallenge(c.value);
    EXPECT_EQ(scheme, c.scheme) << c.value;
    EXPECT_EQ(realm, c.realm) << c.value;
  }
}

}  // namespace
