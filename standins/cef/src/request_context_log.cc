/*
 * Keeps an ordered list of calls, each given an id, and two maps from those ids to the callbacks
 * still owed: completions and cookie deletions. RecordOwing records a call and parks its callback,
 * OwedCompletions lists the ids still owed, and Deliver runs one callback and drops it.
 */
#include "src/request_context_log.h"

#include <utility>

namespace cef_internal {

int RequestContextLog::Record(std::string name, std::vector<std::string> args) {
  // Ids start at 1 and equal the call's position plus one, because calls are only ever appended;
  // the third call gets 3.
  const int id = static_cast<int>(calls_.size()) + 1;
  calls_.push_back({id, std::move(name), std::move(args)});
  return id;
}

void RequestContextLog::RecordOwing(std::string name, std::vector<std::string> args,
                                    CefRefPtr<CefCompletionCallback> callback) {
  const int id = Record(std::move(name), std::move(args));
  // A null callback still records the call, but the call never becomes owed.
  if (callback) completions_.emplace(id, std::move(callback));
}

void RequestContextLog::RecordOwing(std::string name, std::vector<std::string> args,
                                    CefRefPtr<CefDeleteCookiesCallback> callback) {
  const int id = Record(std::move(name), std::move(args));
  if (callback) cookie_deletions_.emplace(id, std::move(callback));
}

std::vector<int> RequestContextLog::OwedCompletions() const {
  std::vector<int> owed;
  for (const auto& call : calls_) {
    // Walks calls_ rather than the two maps, so ids from both maps come out merged in call order.
    if (completions_.count(call.id) || cookie_deletions_.count(call.id)) owed.push_back(call.id);
  }
  return owed;
}

bool RequestContextLog::Deliver(int id, int deleted_cookies) {
  // The callback leaves the log before it runs, so it may call the context
  // again, and is released after it ran, as the engine releases it.
  if (auto found = completions_.find(id); found != completions_.end()) {
    CefRefPtr<CefCompletionCallback> callback = std::move(found->second);
    completions_.erase(found);
    callback->OnComplete();
    return true;
  }
  if (auto found = cookie_deletions_.find(id); found != cookie_deletions_.end()) {
    CefRefPtr<CefDeleteCookiesCallback> callback = std::move(found->second);
    cookie_deletions_.erase(found);
    callback->OnComplete(deleted_cookies);
    return true;
  }
  // An unknown id, or one already delivered, gives false.
  return false;
}

}  // namespace cef_internal
