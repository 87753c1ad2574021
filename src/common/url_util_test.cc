#include "common/url_util.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// A host name of exactly |length| bytes, in labels a DNS name may have.
std::string LongHost(size_t length) {
  std::string host;
  while (host.size() < length) host += host.size() % 10 == 9 ? '.' : 'a';
  host.back() = 'z';
  return host;
}

TEST(UrlUtilTest, IsHttpUrlLooksOnlyAtTheCaseInsensitivePrefixAndLength) {
  const struct {
    std::string url;
    bool expected;
  } cases[] = {
      {"https://example.com/", true},
      {"HTTPS://example.com/", true},
      {"Http://example.com", true},
      {"http://", true},
      {"https://%%%not a url", true},
      {"http:/example.com", false},
      {"ftp://example.com", false},
      {"file:///C:/a.pdf", false},
      {" https://example.com", false},
      {"", false},
      {"https://" + std::string(8192 - 8, 'a'), true},
      {"https://" + std::string(8193 - 8, 'a'), false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsHttpUrl(c.url), c.expected) << c.url.substr(0, 40) << " (" << c.url.size() << ")";
  }
}

TEST(UrlUtilTest, IsExternallyOpenableUrlTakesHttpAndFileUrlsOfOpenableTypes) {
  const struct {
    std::string url;
    bool expected;
  } cases[] = {
      {"https://example.com/anything.exe", true},
      {"file:///C:/docs/report.pdf", true},
      {"file:///C:/docs/REPORT.PDF", true},
      {"file:///C:/docs/report.pdf?page=2", true},
      {"file:///C:/docs/report.pdf#page=2", true},
      {"file:///C:/My%20Docs/photo.jpeg", true},
      {"file:///C:/docs/data.json", true},
      {"FILE:///C:/docs/report.pdf", false},
      {"file:///C:/docs/setup.exe", false},
      {"file:///C:/docs/notes.md", false},
      {"file:///C:/docs/", false},
      {"file://", false},
      {"javascript:alert(1)//.pdf", false},
      {"file:///C:/" + std::string(32768 - 15, 'a') + ".pdf", true},
      {"file:///C:/" + std::string(32769 - 15, 'a') + ".pdf", false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(IsExternallyOpenableUrl(c.url), c.expected)
        << c.url.substr(0, 60) << " (" << c.url.size() << ")";
  }
}

TEST(UrlUtilTest, NormalizeOriginKeepsSchemeHostAndOnlyANonDefaultPort) {
  const struct {
    std::string url;
    std::string expected;
  } cases[] = {
      {"HTTPS://Example.COM/Path/Page?q=1#frag", "https://example.com"},
      {"https://example.com:443/", "https://example.com"},
      {"https://example.com/", "https://example.com"},
      {"http://example.com:80/", "http://example.com"},
      {"http://example.com:8080/x", "http://example.com:8080"},
      {"https://example.com:80/", "https://example.com:80"},
      {"https://user:secret@example.com/", "https://example.com"},
      {"http://127.0.0.1:3000/", "http://127.0.0.1:3000"},
      {"ftp://example.com/", ""},
      {"file:///C:/a.pdf", ""},
      {"https://exa mple.com/", ""},
      {"https://example.com:99999/", ""},
      {"https://" + LongHost(2048 - 8), "https://" + LongHost(2048 - 8)},
      {"https://" + LongHost(2049 - 8), ""},
      {"", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(NormalizeOrigin(c.url), c.expected) << c.url.substr(0, 60);
  }
}

}  // namespace
