/*
 * Tests the recording request context. Each call on it or on its cookie manager is logged with a
 * running id, its name and its arguments. Each call given a callback owes one completion under
 * that id until the test delivers it. Delivery may come in any order, succeeds once per owed id,
 * and releases the context's hold on the callback.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "include/cef_request_context.h"
#include "include/test/cef_test_request_context.h"
#include "runtime_fixture.h"

namespace {

// Counts the completions it is told of; a cookie deletion also keeps its
// count.
class CountingCallback : public CefCompletionCallback, public CefDeleteCookiesCallback {
 public:
  void OnComplete() override { ++completions; }
  // The cookie-deletion form also keeps each count it is given, in delivery order.
  void OnComplete(int num_deleted) override {
    ++completions;
    deleted.push_back(num_deleted);
  }

  int completions = 0;
  std::vector<int> deleted;

 private:
  IMPLEMENT_REFCOUNTING(CountingCallback);
};

// Joins each recorded call's id, name and arguments with single spaces. An empty argument
// therefore leaves a doubled or trailing space, as in "3 DeleteCookies  ".
std::vector<std::string> CallLines(CefRefPtr<CefRequestContext> context) {
  std::vector<std::string> lines;
  for (const auto& call : cef_test::GetRequestContextCalls(context)) {
    std::string line = std::to_string(call.id) + " " + call.name;
    for (const auto& arg : call.args) line += " " + arg;
    lines.push_back(line);
  }
  return lines;
}

using RequestContextControlTest = RuntimeTest;

TEST_F(RequestContextControlTest, CallsAreRecordedAndCompleteInAnyOrderOnce) {
  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  ASSERT_TRUE(context);
  CefRefPtr<CountingCallback> callback = new CountingCallback();

  CefRefPtr<CefCookieManager> cookies = context->GetCookieManager(nullptr);
  ASSERT_TRUE(cookies);
  // Asking twice gives the same manager, but both calls are logged.
  EXPECT_EQ(context->GetCookieManager(nullptr), cookies);
  EXPECT_TRUE(cookies->DeleteCookies("", "", callback));
  context->ClearHttpCache(callback);
  context->ClearHttpAuthCredentials(callback);
  // With a null callback no completion is owed, so id 6 is missing from the owed list.
  context->ClearCertificateExceptions(nullptr);  // owes nothing
  context->CloseAllConnections(callback);

  EXPECT_EQ(CallLines(context), (std::vector<std::string>{
                                    "1 GetCookieManager", "2 GetCookieManager", "3 DeleteCookies  ",
                                    "4 ClearHttpCache", "5 ClearHttpAuthCredentials",
                                    "6 ClearCertificateExceptions", "7 CloseAllConnections"}));
  EXPECT_EQ(cef_test::GetOwedCompletions(context), (std::vector<int>{3, 4, 5, 7}));

  // Delivering 7 before 3 shows that order does not matter. The extra argument for id 3 is the
  // deleted count passed to the cookie callback, here 12.
  EXPECT_TRUE(cef_test::DeliverCompletion(context, 7));
  EXPECT_TRUE(cef_test::DeliverCompletion(context, 3, 12));
  // A repeat delivery, an id called with a null callback, and an id whose call takes no callback
  // all return false and run nothing.
  EXPECT_FALSE(cef_test::DeliverCompletion(context, 3, 99));  // already run
  EXPECT_FALSE(cef_test::DeliverCompletion(context, 6));      // owed nothing
  EXPECT_FALSE(cef_test::DeliverCompletion(context, 1));
  EXPECT_EQ(callback->completions, 2);
  EXPECT_EQ(callback->deleted, std::vector<int>{12});
  EXPECT_EQ(cef_test::GetOwedCompletions(context), (std::vector<int>{4, 5}));

  EXPECT_TRUE(cef_test::DeliverCompletion(context, 5));
  EXPECT_TRUE(cef_test::DeliverCompletion(context, 4));
  EXPECT_EQ(callback->completions, 4);
  EXPECT_TRUE(cef_test::GetOwedCompletions(context).empty());
  // The context let go of the callback once it ran.
  EXPECT_TRUE(callback->HasOneRef());
}

TEST_F(RequestContextControlTest, RefusalsOweNothing) {
  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  CefRefPtr<CountingCallback> callback = new CountingCallback();

  cef_test::SetDeleteCookiesRefused(context, true);
  // A refused deletion and an unavailable cookie manager both return false and keep no completion,
  // though both calls are still logged.
  EXPECT_FALSE(context->GetCookieManager(nullptr)->DeleteCookies("https://a.test", "", callback));
  cef_test::SetCookieManagerAvailable(context, false);
  EXPECT_FALSE(context->GetCookieManager(callback));
  EXPECT_TRUE(cef_test::GetOwedCompletions(context).empty());
  EXPECT_EQ(CallLines(context),
            (std::vector<std::string>{"1 GetCookieManager", "2 DeleteCookies https://a.test ",
                                      "3 GetCookieManager"}));

  cef_test::SetCookieManagerAvailable(context, true);
  // Once the manager is available again, asking with a callback owes a completion under the next
  // id, 4.
  context->GetCookieManager(callback);  // told when the store is ready
  EXPECT_EQ(cef_test::GetOwedCompletions(context), std::vector<int>{4});
}

TEST_F(RequestContextControlTest, PreferencesAreRecordedAndMayBeRefused) {
  CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
  cef_test::SetPreferenceRefused(context, "media.locked", true);

  CefString error;
  EXPECT_TRUE(context->CanSetPreference("media.free"));
  // A value created without a type is logged as null, as is the null pointer later on. A string
  // value is logged quoted.
  EXPECT_TRUE(context->SetPreference("media.free", CefValue::Create(), error));
  CefRefPtr<CefValue> text = CefValue::Create();
  text->SetString("device-7");
  EXPECT_TRUE(context->SetPreference("media.free", text, error));
  EXPECT_TRUE(error.empty());
  EXPECT_FALSE(context->CanSetPreference("media.locked"));
  // A refused name fails both the check and the set, and the failed set fills error. Clearing the
  // refusal makes the name settable again.
  EXPECT_FALSE(context->SetPreference("media.locked", text, error));
  EXPECT_FALSE(error.empty());
  EXPECT_TRUE(context->SetPreference("media.free", nullptr, error));

  cef_test::SetPreferenceRefused(context, "media.locked", false);
  EXPECT_TRUE(context->CanSetPreference("media.locked"));

  EXPECT_EQ(CallLines(context),
            (std::vector<std::string>{
                "1 CanSetPreference media.free", "2 SetPreference media.free null",
                "3 SetPreference media.free \"device-7\"", "4 CanSetPreference media.locked",
                "5 SetPreference media.locked \"device-7\"", "6 SetPreference media.free null",
                "7 CanSetPreference media.locked"}));
}

}  // namespace
