/*
 * Checks that a page counts only the remembered decisions of its own origin, after both sides are
 * normalised. A trailing "/", letter case and the default port must not matter, while another
 * port, scheme or host must. Keys with no bar or an empty origin do not count for any of these
 * pages, and a very long address still finds its origin.
 */
#include "popover/site_permission_count.h"

#include <gtest/gtest.h>

namespace {

TEST(SitePermissionCountTest, CountsTheDecisionsOfThePagesOriginHoweverTheyWereStored) {
  const std::map<std::string, std::string> decisions = {
      // The prompt keeps the origin as the runtime gives it.
      {"https://example.com/|notifications", "allow"},
      // The device chooser keeps it normalised.
      {"https://example.com|camera", "deny"},
      {"HTTPS://Example.com:443/|microphone", "allow"},
      {"https://example.com:8443|camera", "allow"},
      {"http://example.com|camera", "allow"},
      {"https://sub.example.com|camera", "allow"},
      {"https://example.com.evil.test|camera", "allow"},
      {"no-bar-at-all", "allow"},
      {"|camera", "allow"},
  };
  struct Case {
    const char* page;
    size_t count;
  };
  const Case cases[] = {
      {"https://example.com/path?q=1", 3},
      {"https://EXAMPLE.com:443/", 3},
      {"https://example.com:8443/", 1},
      {"http://example.com/", 1},
      {"https://other.test/", 0},
      {"about:blank", 0},
      {"file:///C:/a.html", 0},
      {"", 0},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(CountPermissionDecisions(decisions, c.page), c.count) << c.page;
  }
}

TEST(SitePermissionCountTest, AnyLengthOfAddressFindsItsOrigin) {
  const std::map<std::string, std::string> decisions = {{"https://example.com|camera", "allow"}};
  EXPECT_EQ(CountPermissionDecisions(decisions, "https://example.com/" + std::string(9000, 'x')),
            1u);
}

}  // namespace
