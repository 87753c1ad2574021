/*
 * Checks ResolveRedirectLocation against one base URL that carries credentials, a non-default
 * port, a query and a fragment. Absolute locations replace the base, with scheme and host
 * lower-cased and a default port dropped. Scheme-relative and backslash forms keep the base's
 * scheme. Relative paths, query-only and fragment-only locations resolve against the base, and
 * surrounding whitespace is trimmed. Empty, blank, host-less or malformed locations give an empty
 * string.
 */
#include "src/url_resolve.h"

#include <gtest/gtest.h>

namespace {

using cef_internal::ResolveRedirectLocation;

TEST(UrlResolveTest, ReadsALocationRelativeToTheUrlThatSentIt) {
  const std::string base = "https://u:p@a.example:8443/dir/page?q=1#f";
  struct Case {
    const char* location;
    const char* url;
  };
  const Case cases[] = {
      {"http://b.example/x", "http://b.example/x"},
      {"HTTPS://B.Example:443/x", "https://b.example/x"},
      {"//b.example/y", "https://b.example/y"},
      {"\\\\b.example\\y", "https://b.example/y"},
      {"/root?z=2", "https://u:p@a.example:8443/root?z=2"},
      {"other", "https://u:p@a.example:8443/dir/other"},
      {"../up", "https://u:p@a.example:8443/up"},
      {"./same/../two", "https://u:p@a.example:8443/dir/two"},
      {"?only=query", "https://u:p@a.example:8443/dir/page?only=query"},
      {"#frag", "https://u:p@a.example:8443/dir/page?q=1#frag"},
      {"  /blank \r\n", "https://u:p@a.example:8443/blank"},
      {"a b", "https://u:p@a.example:8443/dir/a%20b"},
      {"ftp://files.example/f", "ftp://files.example/f"},
      {"data:text/plain,x", "data:text/plain,x"},
      {"", ""},
      {"   ", ""},
      {"http://", ""},
      {"https://bad host/", ""},
  };
  // Each failure is tagged with its location, so a failing case names itself.
  for (const Case& c : cases) {
    EXPECT_EQ(ResolveRedirectLocation(base, c.location), c.url) << c.location;
  }
}

}  // namespace
