/*
 * Drives the clearBrowsingData bridge action through a test browser process and a recording
 * request context. The fixture sends a query and reads back only the host and context calls made
 * since its last look. It then completes the owed asynchronous operations and reads the single
 * answer. The tests cover which origins are sent for storage clearing, waiting for all five
 * completions in any order, cookie counts and failures, refused storage clearings, and the rule
 * that only the interface page may clear.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "bridge/bridge_test_support.h"
#include "include/test/cef_test_request_context.h"

namespace {

class ClearBrowsingDataTest : public BridgeTest {
 protected:
  // The interface browser's context, which is the one the action clears.
  CefRefPtr<CefRequestContext> Context() { return ui()->GetHost()->GetRequestContext(); }

  // Sends the request and returns its query id; its answer waits for the
  // request context.
  cef_test::QueryId Send(const std::string& request) {
    const cef_test::QueryId id = cef_test::SendQuery(ui(), ui()->GetMainFrame(), request);
    // Runs queued tasks so the handler's calls have been made before the caller looks.
    TestBrowserProcess::RunTasks();
    return id;
  }
  // The calls made on the context since the last look, as "name args".
  std::vector<std::string> NewContextCalls() {
    std::vector<std::string> lines;
    const auto calls = cef_test::GetRequestContextCalls(Context());
    // Reading resumes from the last seen count, so each call appears in one look only and several
    // sends in one test do not mix.
    for (size_t i = seen_context_calls_; i < calls.size(); ++i) {
      std::string line = calls[i].name;
      for (const auto& arg : calls[i].args) line += " [" + arg + "]";
      lines.push_back(line);
    }
    seen_context_calls_ = calls.size();
    return lines;
  }
  // The storage clearings sent since the last look: each one's parameters.
  std::vector<std::string> NewStorageClearings() {
    std::vector<std::string> params;
    const auto calls = cef_test::GetHostCalls(ui());
    for (size_t i = seen_host_calls_; i < calls.size(); ++i) {
      if (calls[i].name != "ExecuteDevToolsMethod") continue;
      // Argument 1 is the method name and argument 2 the written parameters, which the tables
      // compare.
      EXPECT_EQ(calls[i].args[1], "Storage.clearDataForOrigin");
      params.push_back(calls[i].args[2]);
    }
    seen_host_calls_ = calls.size();
    return params;
  }
  // Completes every owed operation, a cookie deletion with |cookies|.
  void CompleteAll(int cookies) {
    // Every owed completion gets the same count, which is read only for the cookie deletion.
    for (int id : cef_test::GetOwedCompletions(Context())) {
      cef_test::DeliverCompletion(Context(), id, cookies);
    }
  }
  std::string AnswerOf(cef_test::QueryId id) {
    const auto answers = cef_test::GetAnswers(id);
    // An answer count other than one is returned as text such as "answers: 0", so a missing or
    // doubled answer shows in the failed comparison.
    if (answers.size() != 1) return "answers: " + std::to_string(answers.size());
    return answers[0].success ? answers[0].response.ToString()
                              : std::to_string(answers[0].error_code);
  }

  size_t seen_context_calls_ = 0;
  size_t seen_host_calls_ = 0;
};

std::string Quoted(const std::string& text) { return "\"" + text + "\""; }

TEST_F(ClearBrowsingDataTest, OriginsTable) {
  std::string longest_origin = "https://a.example/";
  // 2048 bytes is the longest origin that is still sent; the "skipped entries" case shows one byte
  // more being dropped.
  longest_origin.resize(2048, 'x');
  const std::string long_origin = longest_origin + "x";
  std::string hundred_fifty = "[";
  for (int i = 0; i < 150; ++i) {
    if (i > 0) hundred_fifty += ",";
    hundred_fifty += Quoted("https://s" + std::to_string(i) + ".example");
  }
  hundred_fifty += "]";
  std::string invalid_first = "[";
  // 100 unusable origins followed by a valid one; the valid origin is the 101st entry and is never
  // read.
  for (int i = 0; i < 100; ++i) invalid_first += Quoted("ftp://s.example") + ",";
  invalid_first += Quoted("https://late.example") + "]";

  // "skipped entries" shows that other schemes, numbers, null, nested lists, a host without a
  // scheme, the empty string and an over-long origin are dropped. "as written" shows an origin is
  // sent unchanged, with its case, port, path and query.
  const struct {
    const char* name;
    std::string origins;  // the JSON of the field; empty: no field
    std::vector<std::string> sent;
  } cases[] = {
      {"absent", "", {}},
      {"a string", Quoted("https://a.example"), {}},
      {"an object", R"({"0":"https://a.example"})", {}},
      {"skipped entries",
       "[" + Quoted("ftp://a.example") + ",7,null,[\"https://a.example\"]," + Quoted(long_origin) +
           "," + Quoted("a.example") + "," + Quoted("") + "," + Quoted(longest_origin) + "]",
       {R"({"origin":")" + longest_origin + R"(","storageTypes":"all"})"}},
      {"as written",
       "[" + Quoted("HTTPS://A.Example:443/path?q") + "]",
       {R"({"origin":"HTTPS://A.Example:443/path?q","storageTypes":"all"})"}},
      {"only the first hundred are read", invalid_first, {}},
  };
  for (const auto& c : cases) {
    // An empty origins string means the request has no origins field at all.
    const std::string field = c.origins.empty() ? "" : R"(,"origins":)" + c.origins;
    const cef_test::QueryId id = Send(R"({"action":"clearBrowsingData")" + field + "}");
    EXPECT_EQ(NewStorageClearings(), c.sent) << c.name;
    CompleteAll(0);
    // originsCleared equals the number of clearings sent, since the host accepts each one here.
    EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":0,"ok":true,"originsCleared":)" +
                                std::to_string(c.sent.size()) + "}")
        << c.name;
  }

  const cef_test::QueryId id =
      Send(R"({"action":"clearBrowsingData","origins":)" + hundred_fifty + "}");
  const std::vector<std::string> sent = NewStorageClearings();
  // 150 valid origins give 100 clearings, the last being s99, so only the first hundred entries
  // are read.
  ASSERT_EQ(sent.size(), 100u);
  EXPECT_EQ(sent.back(), R"({"origin":"https://s99.example","storageTypes":"all"})");
  CompleteAll(0);
  EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":0,"ok":true,"originsCleared":100})");
}

TEST_F(ClearBrowsingDataTest, AnswersOnlyAfterAllFiveCompletionsInAnyOrder) {
  const cef_test::QueryId first = Send(R"({"action":"clearBrowsingData"})");
  // The cookie manager is fetched before the deletion, and DeleteCookies gets an empty URL and
  // name, so every cookie is deleted.
  EXPECT_EQ(NewContextCalls(),
            (std::vector<std::string>{"GetCookieManager", "DeleteCookies [] []", "ClearHttpCache",
                                      "ClearHttpAuthCredentials", "ClearCertificateExceptions",
                                      "CloseAllConnections"}));
  std::vector<int> owed = cef_test::GetOwedCompletions(Context());
  // Five awaited operations: the cookie deletion plus the four context clearings.
  ASSERT_EQ(owed.size(), 5u);
  CompleteAll(5);
  EXPECT_EQ(AnswerOf(first), R"({"cookiesDeleted":5,"ok":true,"originsCleared":0})");

  // Every order of the five completions.
  std::vector<int> order = {0, 1, 2, 3, 4};
  int orders = 0;
  // next_permutation starting from the sorted order walks all 5! = 120 orders; the answer must
  // stay absent until the fifth completion is delivered.
  do {
    const cef_test::QueryId id = Send(R"({"action":"clearBrowsingData"})");
    owed = cef_test::GetOwedCompletions(Context());
    ASSERT_EQ(owed.size(), 5u);
    for (size_t step = 0; step < order.size(); ++step) {
      EXPECT_EQ(AnswerOf(id), "answers: 0") << orders << " step " << step;
      // Each completion carries 3, which ends up as cookiesDeleted.
      ASSERT_TRUE(cef_test::DeliverCompletion(Context(), owed[order[step]], 3));
      TestBrowserProcess::RunTasks();
    }
    EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":3,"ok":true,"originsCleared":0})");
    ++orders;
  } while (std::next_permutation(order.begin(), order.end()));
  EXPECT_EQ(orders, 120);
}

TEST_F(ClearBrowsingDataTest, CookieCountsAndCookieFailures) {
  // A count the store could not tell.
  cef_test::QueryId id = Send(R"({"action":"clearBrowsingData"})");
  // -1 means the store could not tell the count, and it is reported as 0.
  CompleteAll(-1);
  EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":0,"ok":true,"originsCleared":0})");

  // A refused deletion counts as done with none deleted.
  cef_test::SetDeleteCookiesRefused(Context(), true);
  id = Send(R"({"action":"clearBrowsingData"})");
  // The handler completes a refused deletion itself, so only the four context operations stay
  // owed.
  EXPECT_EQ(cef_test::GetOwedCompletions(Context()).size(), 4u);
  CompleteAll(0);
  EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":0,"ok":true,"originsCleared":0})");

  // So does a context without a cookie store.
  cef_test::SetCookieManagerAvailable(Context(), false);
  // With no cookie manager, DeleteCookies is never called and the handler again completes that
  // step itself.
  id = Send(R"({"action":"clearBrowsingData"})");
  EXPECT_EQ(cef_test::GetOwedCompletions(Context()).size(), 4u);
  CompleteAll(0);
  EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":0,"ok":true,"originsCleared":0})");
}

TEST_F(ClearBrowsingDataTest, RefusedStorageClearingsAreNotCounted) {
  // The clearings are still sent, so they are listed below, but being refused they are not
  // counted.
  cef_test::SetDevToolsMethodsRefused(ui(), true);
  const cef_test::QueryId id =
      Send(R"({"action":"clearBrowsingData","origins":["https://a.example","https://b.example"]})");
  EXPECT_EQ(NewStorageClearings().size(), 2u);
  CompleteAll(1);
  EXPECT_EQ(AnswerOf(id), R"({"cookiesDeleted":1,"ok":true,"originsCleared":0})");
}

TEST_F(ClearBrowsingDataTest, OnlyTheInterfacePageClears) {
  ASSERT_TRUE(handler().OpenUrlInTab("t1", "https://tab.example/", true));
  TestBrowserProcess::RunTasks();
  // A tab page gets the 403 refusal, and no context call is made.
  EXPECT_EQ(Ask(process_.TabBrowser("t1"), R"({"action":"clearBrowsingData"})"),
            "403 Tavrin native bridge is UI-only.");
  EXPECT_TRUE(cef_test::GetRequestContextCalls(Context()).empty());
}

}  // namespace
