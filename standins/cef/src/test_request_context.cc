/*
 * Test hooks that reach the call log kept inside this runtime's request context, to read recorded
 * calls, settle owed completions and switch on refusals. A context that is not a
 * RequestContextImpl, null included, gives an empty list, false, or no change.
 */
#include "include/test/cef_test_request_context.h"

#include "src/request_context_impl.h"

namespace cef_test {

namespace {

cef_internal::RequestContextLog* LogOf(const CefRefPtr<CefRequestContext>& context) {
  auto* impl = dynamic_cast<cef_internal::RequestContextImpl*>(context.get());
  // dynamic_cast yields null for a null pointer or any other context type.
  return impl ? &impl->log() : nullptr;
}

}  // namespace

std::vector<RequestContextCall> GetRequestContextCalls(CefRefPtr<CefRequestContext> context) {
  cef_internal::RequestContextLog* log = LogOf(context);
  return log ? log->calls() : std::vector<RequestContextCall>();
}

std::vector<int> GetOwedCompletions(CefRefPtr<CefRequestContext> context) {
  cef_internal::RequestContextLog* log = LogOf(context);
  return log ? log->OwedCompletions() : std::vector<int>();
}

bool DeliverCompletion(CefRefPtr<CefRequestContext> context, int id, int deleted_cookies) {
  cef_internal::RequestContextLog* log = LogOf(context);
  // False when there is no log or the log does not accept the id.
  return log && log->Deliver(id, deleted_cookies);
}

void SetPreferenceRefused(CefRefPtr<CefRequestContext> context, const std::string& name,
                          bool refused) {
  cef_internal::RequestContextLog* log = LogOf(context);
  if (!log) return;
  if (refused) {
    log->refused_preferences.insert(name);
  } else {
    log->refused_preferences.erase(name);
  }
}

void SetCookieManagerAvailable(CefRefPtr<CefRequestContext> context, bool available) {
  if (cef_internal::RequestContextLog* log = LogOf(context)) {
    log->cookie_manager_available = available;
  }
}

void SetDeleteCookiesRefused(CefRefPtr<CefRequestContext> context, bool refused) {
  if (cef_internal::RequestContextLog* log = LogOf(context)) log->delete_cookies_refused = refused;
}

}  // namespace cef_test
