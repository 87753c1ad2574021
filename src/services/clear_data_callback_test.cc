/*
 * Drives ClearDataCallback through both of its completion interfaces and checks when it answers,
 * how often and with which counts.
 */
#include "services/clear_data_callback.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Keeps every answer the query was given.
class RecordingCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  void Success(const CefString& response) override { answers.push_back(response.ToString()); }
  void Failure(int error_code, const CefString& error_message) override {
    answers.push_back(std::to_string(error_code) + " " + error_message.ToString());
  }

  std::vector<std::string> answers;

 private:
  IMPLEMENT_REFCOUNTING(RecordingCallback);
};

TEST(ClearDataCallbackTest, AnswersOnceAfterTheLastAwaitedStep) {
  const struct {
    const char* name;
    std::vector<int> steps;  // -2: a completion, else a cookie count
    const char* answer;
  } cases[] = {
      {"cookies first",
       {7, -2, -2, -2, -2},
       R"({"cookiesDeleted":7,"ok":true,"originsCleared":3})"},
      {"cookies last",
       {-2, -2, -2, -2, 12},
       R"({"cookiesDeleted":12,"ok":true,"originsCleared":3})"},
      {"an unknown count",
       {-2, -1, -2, -2, -2},
       R"({"cookiesDeleted":0,"ok":true,"originsCleared":3})"},
      {"no cookie step ran",
       {-2, -2, -2, -2, -2},
       R"({"cookiesDeleted":0,"ok":true,"originsCleared":3})"},
  };
  for (const auto& c : cases) {
    CefRefPtr<RecordingCallback> query = new RecordingCallback();
    // Five awaited steps and three cleared origins, matching the five steps of each case and the 3
    // in every expected answer.
    CefRefPtr<ClearDataCallback> clearing = new ClearDataCallback(query, 5, 3);
    for (size_t i = 0; i < c.steps.size(); ++i) {
      EXPECT_TRUE(query->answers.empty()) << c.name << " after " << i;
      if (c.steps[i] == -2) {
        // The casts pick the OnComplete of one base, since both bases declare a method of that
        // name.
        static_cast<CefCompletionCallback*>(clearing.get())->OnComplete();
      } else {
        static_cast<CefDeleteCookiesCallback*>(clearing.get())->OnComplete(c.steps[i]);
      }
    }
    // A cookie count of -1 shows as 0, and with no cookie step the count keeps its starting 0.
    EXPECT_EQ(query->answers, std::vector<std::string>{c.answer}) << c.name;
    // Reports beyond the awaited ones change nothing.
    clearing->CompleteClearStep();
    // A cookie count that arrives after the answer is stored but never sent.
    static_cast<CefDeleteCookiesCallback*>(clearing.get())->OnComplete(99);
    EXPECT_EQ(query->answers.size(), 1u) << c.name;
  }
}

TEST(ClearDataCallbackTest, ReleasesTheQueryOnceAnswered) {
  CefRefPtr<RecordingCallback> query = new RecordingCallback();
  {
    // With one awaited step, a single CompleteClearStep answers.
    CefRefPtr<ClearDataCallback> clearing = new ClearDataCallback(query, 1, 0);
    // The clearing holds a second reference to the query until it has answered.
    EXPECT_FALSE(query->HasOneRef());
    clearing->CompleteClearStep();
    EXPECT_TRUE(query->HasOneRef());
  }
  // Destroying the clearing after it has answered adds no second answer.
  EXPECT_EQ(query->answers.size(), 1u);
}

}  // namespace
