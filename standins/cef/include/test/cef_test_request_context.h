#ifndef CEF_INCLUDE_TEST_CEF_TEST_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_TEST_CEF_TEST_REQUEST_CONTEXT_H_

#include <string>
#include <vector>

#include "include/cef_request_context.h"

// Test controls of the simulated request contexts: what a context was asked
// to do, the completions it owes, and the refusals a test asks of it. No
// engine stores preferences, cookies or caches here, so a completion runs
// only when a test delivers it, in whatever order the test chooses. UI
// thread only.
namespace cef_test {

// One call on a request context or its cookie manager, in the order made:
// "CanSetPreference" (name), "SetPreference" (name, the value as JSON or
// "null"), "GetCookieManager", "DeleteCookies" (url, cookie name),
// "ClearCertificateExceptions", "ClearHttpCache", "ClearHttpAuthCredentials",
// "CloseAllConnections".
struct RequestContextCall {
  int id = 0;  // from 1 up, per context
  std::string name;
  std::vector<std::string> args;
};

// Every call made on |context| (none for a context of another kind).
std::vector<RequestContextCall> GetRequestContextCalls(CefRefPtr<CefRequestContext> context);

// The ids of the calls whose callback has not run yet, in call order. A call
// made without a callback, and a refused one, owes nothing.
std::vector<int> GetOwedCompletions(CefRefPtr<CefRequestContext> context);

// Runs the callback that call |id| owes: OnComplete(), or for
// "DeleteCookies" OnComplete(|deleted_cookies|). False when it owes none
// (unknown, already run, or made without a callback).
bool DeliverCompletion(CefRefPtr<CefRequestContext> context, int id, int deleted_cookies = 0);

// |name| cannot be set: CanSetPreference answers false and SetPreference
// fails. By default every name can be set.
void SetPreferenceRefused(CefRefPtr<CefRequestContext> context, const std::string& name,
                          bool refused);
// GetCookieManager answers null while |available| is false.
void SetCookieManagerAvailable(CefRefPtr<CefRequestContext> context, bool available);
// DeleteCookies answers false, and owes nothing, while |refused| is true.
void SetDeleteCookiesRefused(CefRefPtr<CefRequestContext> context, bool refused);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_REQUEST_CONTEXT_H_
