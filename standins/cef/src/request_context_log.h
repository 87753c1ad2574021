#ifndef CEF_SRC_REQUEST_CONTEXT_LOG_H_
#define CEF_SRC_REQUEST_CONTEXT_LOG_H_

#include <map>
#include <set>
#include <string>
#include <vector>

#include "include/cef_callback.h"
#include "include/cef_cookie.h"
#include "include/test/cef_test_request_context.h"

namespace cef_internal {

// What a simulated request context and its cookie manager were asked, the
// callbacks they still owe, and the refusals tests asked for. Shared by the
// context and its cookie manager; UI thread.
class RequestContextLog {
 public:
  // Records a call and returns its id.
  int Record(std::string name, std::vector<std::string> args);
  // Records a call that owes |callback| (when it is not null).
  void RecordOwing(std::string name, std::vector<std::string> args,
                   CefRefPtr<CefCompletionCallback> callback);
  void RecordOwing(std::string name, std::vector<std::string> args,
                   CefRefPtr<CefDeleteCookiesCallback> callback);

  const std::vector<cef_test::RequestContextCall>& calls() const { return calls_; }
  std::vector<int> OwedCompletions() const;
  bool Deliver(int id, int deleted_cookies);

  std::set<std::string> refused_preferences;
  bool cookie_manager_available = true;
  bool delete_cookies_refused = false;

 private:
  std::vector<cef_test::RequestContextCall> calls_;
  std::map<int, CefRefPtr<CefCompletionCallback>> completions_;
  std::map<int, CefRefPtr<CefDeleteCookiesCallback>> cookie_deletions_;
};

}  // namespace cef_internal

#endif  // CEF_SRC_REQUEST_CONTEXT_LOG_H_
