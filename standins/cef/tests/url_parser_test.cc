/*
 * Tests CefParseURL against tables of inputs and the canonical specs expected. The tables cover
 * schemes, hosts, IP addresses, international names, paths, userinfo, file and authority-less
 * URLs, and inputs that must be refused. Parse copies every part of a result into strings and
 * yields nothing on failure, and ExpectSpecs compares only the spec.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "include/cef_parser.h"

namespace {

struct Parts {
  std::string spec, scheme, username, password, host, port, origin, path, query, fragment;
};

// Returns nullopt when CefParseURL reports failure. Otherwise it converts each field of the parts
// to a UTF-8 std::string, in the order Parts declares them.
std::optional<Parts> Parse(const std::string& url) {
  CefURLParts parts;
  if (!CefParseURL(CefString(url), parts)) return std::nullopt;
  return Parts{CefString(&parts.spec).ToString(),     CefString(&parts.scheme).ToString(),
               CefString(&parts.username).ToString(), CefString(&parts.password).ToString(),
               CefString(&parts.host).ToString(),     CefString(&parts.port).ToString(),
               CefString(&parts.origin).ToString(),   CefString(&parts.path).ToString(),
               CefString(&parts.query).ToString(),    CefString(&parts.fragment).ToString()};
}

struct SpecCase {
  const char* input;
  const char* spec;
};

void ExpectSpecs(std::initializer_list<SpecCase> cases) {
  for (const SpecCase& c : cases) {
    const std::optional<Parts> parts = Parse(c.input);
    // A refused input ends the whole table at once, since ASSERT returns from this helper.
    ASSERT_TRUE(parts.has_value()) << c.input;
    EXPECT_EQ(parts->spec, c.spec) << c.input;
  }
}

TEST(CefParseURLTest, CanonicalisesSchemeHostAndPort) {
  // A default port is dropped, even with leading zeros, but a port that is default only for
  // another scheme stays. Missing slashes, backslashes, escaped host letters, outer spaces and
  // inner tabs and line breaks are all normalized away.
  ExpectSpecs({
      {"HTTP://Example.COM/", "http://example.com/"},
      {"http://example.com:80/a", "http://example.com/a"},
      {"https://example.com:443", "https://example.com/"},
      {"http://example.com:8080/", "http://example.com:8080/"},
      {"https://example.com:80/", "https://example.com:80/"},
      {"http://example.com:/x", "http://example.com/x"},
      {"http://example.com:0080/", "http://example.com/"},
      {"ftp://files.example:21/", "ftp://files.example/"},
      {"wss://w.example:443/s", "wss://w.example/s"},
      {"ws://w.example:81/", "ws://w.example:81/"},
      {"http:///x", "http://x/"},
      {"http:example.com", "http://example.com/"},
      {"http:\\\\a\\b\\c", "http://a/b/c"},
      {"http://ex%41mple.com/", "http://example.com/"},
      {"  http://a.example/\tb\r\nc  ", "http://a.example/bc"},
  });
}

TEST(CefParseURLTest, CanonicalisesIpAddresses) {
  ExpectSpecs({
      {"http://0x7f.1/", "http://127.0.0.1/"},
      {"http://2130706433/", "http://127.0.0.1/"},
      {"http://0177.0.0.1/", "http://127.0.0.1/"},
      {"http://192.168.257/", "http://192.168.1.1/"},
      {"http://127.0.0.1./", "http://127.0.0.1/"},
      {"http://0x/", "http://0.0.0.0/"},
      {"http://1.2.3.foo/", "http://1.2.3.foo/"},
      {"http://[2001:DB8:0:0:0:0:0:1]/", "http://[2001:db8::1]/"},
      {"http://[0:0:0:0:0:0:0:1]:8080/", "http://[::1]:8080/"},
      {"http://[1:0:0:2:0:0:0:3]/", "http://[1:0:0:2::3]/"},
      {"http://[1:0:1:0:1:0:1:0]/", "http://[1:0:1:0:1:0:1:0]/"},
      {"http://[1:0:0:2:0:0:3:4]/", "http://[1::2:0:0:3:4]/"},
      {"http://[1::]/", "http://[1::]/"},
      {"http://[::]/", "http://[::]/"},
      {"http://[::ffff:192.168.0.1]/", "http://[::ffff:c0a8:1]/"},
  });
}

// Percent escapes are decoded first, then each label is lowercased and Punycode-encoded. ß is kept
// rather than mapped to ss, and the ideographic and full-width dots also separate labels.
TEST(CefParseURLTest, ConvertsInternationalHostsToPunycode) {
  ExpectSpecs({
      {"http://bücher.example/", "http://xn--bcher-kva.example/"},
      {"http://b%C3%BCcher.example/", "http://xn--bcher-kva.example/"},
      {"http://BÜCHER.Example/", "http://xn--bcher-kva.example/"},
      // Non-transitional: the deviation characters are kept, not mapped.
      {"http://faß.example/", "http://xn--fa-hia.example/"},
      {"http://FAẞ.example/", "http://xn--fa-hia.example/"},
      {"http://fa%C3%9F.example/", "http://xn--fa-hia.example/"},
      {"http://βόλος.example/", "http://xn--nxasmm1c.example/"},
      {"http://bücher。faß．example/", "http://xn--bcher-kva.xn--fa-hia.example/"},
      {"http://\xEF\xBC\x91\xEF\xBC\x92\xEF\xBC\x97.0.0.1/", "http://127.0.0.1/"},
  });
}

TEST(CefParseURLTest, CanonicalisesPathsQueriesAndFragments) {
  // Dot segments, escaped ones included, are resolved in the path only and never climb above the
  // root. Which characters are escaped depends on the part: ^ only in the path, the apostrophe in
  // the query, while the fragment leaves ? and # alone. Existing or malformed % escapes are left
  // as written.
  ExpectSpecs({
      {"http://a/b/c/../d/./e", "http://a/b/d/e"},
      {"http://a/b/%2e%2E/c", "http://a/c"},
      {"http://a/b/.%2e", "http://a/"},
      {"http://a/b/..", "http://a/"},
      {"http://a/b/.", "http://a/b/"},
      {"http://a/../../x", "http://a/x"},
      {"http://a/b c", "http://a/b%20c"},
      {"http://a/\xC3\xBC?\xC3\xBC=\xC3\xBC#\xC3\xBC", "http://a/%C3%BC?%C3%BC=%C3%BC#%C3%BC"},
      {"http://a/{x}`<>\"", "http://a/%7Bx%7D%60%3C%3E%22"},
      {"http://a/b^c?d^e#f^g", "http://a/b%5Ec?d^e#f^g"},
      {"http://a/%7e%zz%", "http://a/%7e%zz%"},
      {"http://a?q", "http://a/?q"},
      {"http://a/p?x y'\"<>", "http://a/p?x%20y%27%22%3C%3E"},
      {"http://a/p?", "http://a/p?"},
      {"http://a/#f g`?#", "http://a/#f%20g%60?#"},
      {"http://a/p?q/../r#s/../t", "http://a/p?q/../r#s/../t"},
  });
}

TEST(CefParseURLTest, EscapesUserinfo) {
  ExpectSpecs({
      {"http://us er:p@ss:w@h/", "http://us%20er:p%40ss%3Aw@h/"},
      {"http://u@h/", "http://u@h/"},
      {"http://:p@h/", "http://:p@h/"},
      {"http://@h/", "http://h/"},
      {"http://u:@h/", "http://u@h/"},
  });
}

TEST(CefParseURLTest, CanonicalisesFileUrls) {
  // Drive letters are uppercased, and a | after one becomes a colon. Backslashes become slashes, a
  // localhost host is dropped, and other hosts are lowercased. Bare Windows and UNC paths are read
  // as file URLs.
  ExpectSpecs({
      {"file:///C:/x/y.pdf", "file:///C:/x/y.pdf"},
      {"file:///c|/x", "file:///C:/x"},
      {"file:C:/x", "file:///C:/x"},
      {"file://C:\\x\\y", "file:///C:/x/y"},
      {"file:///C:/../x", "file:///C:/x"},
      {"file:///C:", "file:///C:/"},
      {"FILE:///tmp/a b", "file:///tmp/a%20b"},
      {"file://localhost/etc", "file:///etc"},
      {"file://Server/share/a", "file://server/share/a"},
      {"file:", "file:///"},
      {"file:foo", "file:///foo"},
      {"C:\\Users\\a.pdf", "file:///C:/Users/a.pdf"},
      {"\\\\server\\share\\a.txt", "file://server/share/a.txt"},
  });
}

TEST(CefParseURLTest, KeepsPathsOfSchemesWithoutAuthority) {
  // Only the scheme is lowercased. Control and non-ASCII bytes are escaped, and a space is escaped
  // in the query but kept in the path. A scheme outside the standard set keeps its dot segments as
  // written.
  ExpectSpecs({
      {"data:text/html,<b>a b</b>", "data:text/html,<b>a b</b>"},
      {"data:a\x01\xC3\xBC", "data:a%01%C3%BC"},
      {"about:blank", "about:blank"},
      {"ABOUT:Blank", "about:Blank"},
      {"about:", "about:"},
      {"javascript:alert(1)", "javascript:alert(1)"},
      {"mailto:x@y.example?subject=hi there", "mailto:x@y.example?subject=hi%20there"},
      {"tavrin://app/../Index.html#top", "tavrin://app/../Index.html#top"},
      {"blob:https://a.example/1", "blob:https://a.example/1"},
  });
}

TEST(CefParseURLTest, RefusesInvalidUrls) {
  // Refused inputs include missing or malformed schemes, empty or invalid hosts, bad brackets or
  // IPv6 groups, and ports over 65535 or not plain digits. Also refused are out-of-range or
  // surplus IPv4 parts and a final label that looks numeric but is not a valid number.
  const char* const cases[] = {
      "",
      "   ",
      "example.com",
      "://x",
      "1http://a/",
      "ht tp://a/",
      "h_t://a/",
      "http://",
      "http:",
      "http:///",
      "http://u@/",
      "http://a b/",
      "http://a<b/",
      "http://a%2Fb/",
      "http://%20/",
      "http://%C3/",
      "http://[::1/",
      "http://[::1::2]/",
      "http://[1:2:3:4:5:6:7:8:9]/",
      "http://[g::1]/",
      "http://[1.2.3.4]/",
      "http://a:99999/",
      "http://a:65536/",
      "http://a:12x/",
      "http://a:-1/",
      "http://999.1.1.1/",
      "http://1.2.3.256/",
      "http://1.2.3.4.5/",
      "http://0x100000000/",
      "http://foo.09/",
      "file://a b/",
  };
  for (const char* url : cases) {
    EXPECT_FALSE(Parse(url).has_value()) << url;
  }
}

TEST(CefParseURLTest, ReportsEveryPartOfTheCanonicalUrl) {
  const std::optional<Parts> parts = Parse("https://User:Pw@EXAMPLE.com:443/A/../b?q=1#f");
  ASSERT_TRUE(parts.has_value());
  // Port 443 is dropped and the dot segment resolved. The userinfo keeps its case while the host
  // is lowercased, and the origin has no userinfo.
  EXPECT_EQ(parts->spec, "https://User:Pw@example.com/b?q=1#f");
  EXPECT_EQ(parts->scheme, "https");
  EXPECT_EQ(parts->username, "User");
  EXPECT_EQ(parts->password, "Pw");
  EXPECT_EQ(parts->host, "example.com");
  EXPECT_EQ(parts->port, "");
  EXPECT_EQ(parts->origin, "https://example.com/");
  EXPECT_EQ(parts->path, "/b");
  EXPECT_EQ(parts->query, "q=1");
  EXPECT_EQ(parts->fragment, "f");
}

TEST(CefParseURLTest, NamesOnlyANonDefaultPortInPortAndOrigin) {
  const std::optional<Parts> parts = Parse("http://[::1]:8080/x");
  ASSERT_TRUE(parts.has_value());
  EXPECT_EQ(parts->host, "[::1]");
  EXPECT_EQ(parts->port, "8080");
  // A non-default port shows both on its own and in the origin, and the host keeps its brackets.
  EXPECT_EQ(parts->origin, "http://[::1]:8080/");
}

TEST(CefParseURLTest, FileAndOpaqueUrlsHaveNoHostOrOrigin) {
  const std::optional<Parts> file = Parse("file:///C:/x/y.pdf?page=2");
  ASSERT_TRUE(file.has_value());
  EXPECT_EQ(file->host, "");
  EXPECT_EQ(file->path, "/C:/x/y.pdf");
  EXPECT_EQ(file->query, "page=2");
  EXPECT_EQ(file->origin, "");

  const std::optional<Parts> data = Parse("data:text/plain,a b?c#d");
  ASSERT_TRUE(data.has_value());
  EXPECT_EQ(data->scheme, "data");
  EXPECT_EQ(data->path, "text/plain,a b");
  EXPECT_EQ(data->query, "c");
  EXPECT_EQ(data->fragment, "d");
  EXPECT_EQ(data->host, "");
  EXPECT_EQ(data->port, "");
  EXPECT_EQ(data->origin, "");
}

TEST(CefParseURLTest, ReadsUtf16InputWithUnpairedSurrogates) {
  CefURLParts parts;
  // The unpaired surrogate is replaced by the replacement character, which is then escaped as
  // UTF-8.
  ASSERT_TRUE(CefParseURL(CefString(std::u16string(u"http://a/\xD800")), parts));
  EXPECT_EQ(CefString(&parts.path).ToString(), "/%EF%BF%BD");
}

}  // namespace
