/*
 * Tests a table of kept queries. Tokens are numbered from one whatever the tab, and a limit of
 * four refuses further entries without using a number. Time-outs answer with a failure at exactly
 * their time and only once, and every entry of one tab can be taken together. The manual clock is
 * chosen before the runtime starts, and each AdvanceClock moves it so that delayed time-outs
 * become due.
 */
#include "bridge/kept_queries.h"

#include <gtest/gtest.h>

#include <vector>

#include "include/cef_app.h"
#include "include/test/cef_test_control.h"

namespace {

// Records what the page would receive.
class RecordingCallback : public BridgeCallback {
 public:
  void Success(const CefString& response) override { answers.push_back("ok " + response.ToString()); }
  void Failure(int error_code, const CefString& error_message) override {
    answers.push_back(std::to_string(error_code) + " " + error_message.ToString());
  }
  std::vector<std::string> answers;
  IMPLEMENT_REFCOUNTING(RecordingCallback);
};

class KeptQueriesTest : public testing::Test {
 protected:
  void SetUp() override {
    cef_test::UseManualClock();
    CefSettings settings;
    ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  }
  void TearDown() override { CefShutdown(); }
};

// A table with no prefix, four places and a 4000 ms time-out that fails with the page-context
// failure.
CefRefPtr<KeptQueries> ContextTable() {
  return new KeptQueries({.prefix = "", .limit = 4, .timeout_ms = 4000,
                          .timeout_failure = BridgeFailure::kPageContextTimedOut});
}

TEST_F(KeptQueriesTest, TokensCountFromOneAcrossTabsAndAFullTableKeepsNothing) {
  CefRefPtr<KeptQueries> table = ContextTable();
  std::vector<CefRefPtr<RecordingCallback>> callbacks;
  std::vector<std::string> tokens;
  // Four keeps fill the table; tab "a" appears twice and still gets fresh numbers, 1 and 3.
  for (const char* tab : {"a", "b", "a", "c"}) {
    callbacks.push_back(new RecordingCallback);
    tokens.push_back(table->Keep(callbacks.back(), tab).value_or("none"));
  }
  EXPECT_EQ(tokens, (std::vector<std::string>{"1-a", "2-b", "3-a", "4-c"}));

  CefRefPtr<RecordingCallback> fifth = new RecordingCallback;
  EXPECT_FALSE(table->Keep(fifth, "a").has_value());
  EXPECT_EQ(table->size(), 4u);
  // The refused fifth keep leaves the counter at 4, so the next accepted token gets 5.
  EXPECT_EQ(table->counter(), 4u) << "a refused query used a number";

  // Room again after an answer; numbering goes on where it was.
  ASSERT_TRUE(table->Take("2-b").has_value());
  EXPECT_EQ(table->Keep(fifth, "b").value_or("none"), "5-b");
  // Keeping, refusing and taking answered none of the callbacks.
  for (const auto& callback : callbacks) EXPECT_TRUE(callback->answers.empty());
}

TEST_F(KeptQueriesTest, PrefixedTokens) {
  CefRefPtr<KeptQueries> table = new KeptQueries(
      {.prefix = "ai-", .limit = 4, .timeout_ms = 180000,
       .timeout_failure = BridgeFailure::kAiCommandTimedOut});
  CefRefPtr<RecordingCallback> callback = new RecordingCallback;
  // A keep without a tab id gives the prefix and the number alone.
  EXPECT_EQ(table->Keep(callback).value_or("none"), "ai-1");
  EXPECT_EQ(table->Keep(callback).value_or("none"), "ai-2");
}

TEST_F(KeptQueriesTest, TimeOutAnswersAtItsExactTimeAndOnlyOnce) {
  CefRefPtr<KeptQueries> table = ContextTable();
  CefRefPtr<RecordingCallback> early = new RecordingCallback;
  CefRefPtr<RecordingCallback> late = new RecordingCallback;
  const std::string early_token = table->Keep(early, "t").value_or("");
  // The two entries are kept 1000 ms apart, so early is due at 4000 ms and late at 5000 ms.
  cef_test::AdvanceClock(1000);
  table->Keep(late, "t");

  // At 3999 ms early is still waiting; the next millisecond reaches 4000 ms.
  cef_test::AdvanceClock(2999);
  EXPECT_TRUE(early->answers.empty()) << "timed out before its time";
  cef_test::AdvanceClock(1);
  EXPECT_EQ(early->answers,
            (std::vector<std::string>{"408 Active page did not return context in time."}));
  // The time-out removed the entry, so it can no longer be taken and answered again.
  EXPECT_FALSE(table->Take(early_token).has_value()) << "an expired entry stayed";
  EXPECT_TRUE(late->answers.empty());
  cef_test::AdvanceClock(1000);
  // Late's time-out fires at 5000 ms, after which the table is empty.
  EXPECT_EQ(late->answers.size(), 1u);
  EXPECT_EQ(table->size(), 0u);
}

TEST_F(KeptQueriesTest, AnAnswerBeforeTheTimeOutLeavesTheTimeOutNothingToDo) {
  CefRefPtr<KeptQueries> table = ContextTable();
  CefRefPtr<RecordingCallback> callback = new RecordingCallback;
  const std::string token = table->Keep(callback, "t").value_or("");
  cef_test::AdvanceClock(3999);
  // Taking the entry at 3999 ms leaves nothing for the time-out at 4000 ms to find; the test then
  // answers through the taken callback.
  std::optional<KeptQueries::Entry> entry = table->Take(token);
  ASSERT_TRUE(entry.has_value());
  EXPECT_EQ(entry->tab_id, "t");
  entry->callback->Success("answer");
  cef_test::AdvanceClock(10000);
  // Only the taker's answer arrived; moving the clock further added no time-out failure.
  EXPECT_EQ(callback->answers, (std::vector<std::string>{"ok answer"}));
}

TEST_F(KeptQueriesTest, TakesEveryEntryOfOneTab) {
  CefRefPtr<KeptQueries> table = ContextTable();
  CefRefPtr<RecordingCallback> callback = new RecordingCallback;
  table->Keep(callback, "a");
  table->Keep(callback, "b");
  table->Keep(callback, "a");
  // The two "a" entries, 1-a and 3-a, are taken together, which leaves 2-b.
  EXPECT_EQ(table->TakeAllForTab("a").size(), 2u);
  EXPECT_EQ(table->size(), 1u);
  EXPECT_TRUE(table->Take("2-b").has_value());
}

}  // namespace
