// The request context with the engine: cookies and the HTTP cache are
// cleared in the engine's profile, and every clearing call completes.

#include "include/cef_cookie.h"
#include "include/cef_request_context.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::EngineTest;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;

// Holds the last count reported. It stays -1 until a report arrives, so the tests poll for a
// non-negative value.
class Deleted : public CefDeleteCookiesCallback {
 public:
  void OnComplete(int num_deleted) override { count = num_deleted; }
  int count = -1;
  IMPLEMENT_REFCOUNTING(Deleted);
};

// Counts completions, so one instance can serve several clearing calls.
class Completed : public CefCompletionCallback {
 public:
  void OnComplete() override { ++times; }
  int times = 0;
  IMPLEMENT_REFCOUNTING(Completed);
};

TEST_F(EngineTest, CookiesAreDeletedInTheEngineAndCounted) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=cookies"));
  ASSERT_TRUE(WaitForLoad(browser));
  // b carries path /echo, so document.cookie lists it before a, since longer paths come first.
  Evaluate(browser, "document.cookie = 'a=1'; document.cookie = 'b=2; path=/echo'; 1");
  ASSERT_EQ(Evaluate(browser, "document.cookie"), "\"b=2; a=1\"");
  CefRefPtr<CefCookieManager> cookies =
      CefRequestContext::GetGlobalContext()->GetCookieManager(nullptr);
  ASSERT_TRUE(cookies);

  struct Case {
    std::string url;
    std::string name;
    int deleted;
    const char* left;
  };
  // One by name, none of another site's, then all that are left.
  const Case cases[] = {
      {"", "b", 1, "\"a=1\""},
      {"http://example.com/", "", 0, "\"a=1\""},
      {"", "", 1, "\"\""},
  };
  // The cases run in order on one cookie jar. A name alone removes b, another site's URL removes
  // nothing, and an empty URL and name remove the rest.
  for (const Case& c : cases) {
    CefRefPtr<Deleted> deleted = new Deleted();
    ASSERT_TRUE(cookies->DeleteCookies(c.url, c.name, deleted));
    // Deletion reports back asynchronously, so the loop runs until the callback has reported or
    // the wait expires.
    ASSERT_TRUE(cef_test::RunUntil([&] { return deleted->count >= 0; }, kWaitMs))
        << c.url << c.name;
    EXPECT_EQ(deleted->count, c.deleted) << c.url << " " << c.name;
    EXPECT_EQ(Evaluate(browser, "document.cookie"), c.left) << c.url << " " << c.name;
  }
  // A page's own cookies, by its URL.
  Evaluate(browser, "document.cookie = 'c=3'; 1");
  CefRefPtr<Deleted> by_url = new Deleted();
  // With a URL and no name, the cookies for that URL are deleted. Only c was left, so the count is
  // 1.
  ASSERT_TRUE(cookies->DeleteCookies(FixtureUrl("/echo"), "", by_url));
  ASSERT_TRUE(cef_test::RunUntil([&] { return by_url->count >= 0; }, kWaitMs));
  EXPECT_EQ(by_url->count, 1);
  EXPECT_EQ(Evaluate(browser, "document.cookie"), "\"\"");
}

TEST_F(EngineTest, TheCacheIsClearedInTheEngineAndEveryClearingCompletes) {
  CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl("/echo?title=cache"));
  ASSERT_TRUE(WaitForLoad(browser));
  const std::string fetch_twice =
      "fetch('/cached?name=c').then(() => fetch('/cached?name=c'))"
      ".then(() => fetch('/count?name=c', {cache: 'no-store'})).then(r => r.text())";
  // The second fetch comes from the cache.
  ASSERT_EQ(Evaluate(browser, fetch_twice), "\"1\"");

  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  CefRefPtr<Completed> done = new Completed();
  context->ClearHttpCache(done);
  context->ClearHttpAuthCredentials(done);
  context->ClearCertificateExceptions(done);
  context->CloseAllConnections(done);
  // All four calls share one callback, so success means four completions. The failure message
  // shows how many arrived.
  ASSERT_TRUE(cef_test::RunUntil([&] { return done->times == 4; }, kWaitMs)) << done->times;
  // After the clearing, the same sequence yields 2, so the first fetch reached the server again.
  EXPECT_EQ(Evaluate(browser, fetch_twice), "\"2\"");
  // The page the engine opened for it has gone again.
  EXPECT_TRUE(
      cef_test::RunUntil([] { return cef_test::EngineTargets(kWaitMs).size() == 1; }, kWaitMs));
}

}  // namespace
