#ifndef CEF_TESTS_ROUTER_RECORDING_HANDLER_H_
#define CEF_TESTS_ROUTER_RECORDING_HANDLER_H_

#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "include/wrapper/cef_message_router.h"

namespace router_fakes {

// A query handler that records what the router tells it.
class RecordingHandler : public CefMessageRouterBrowserSide::Handler {
 public:
  enum class Mode {
    kDecline,  // returns false
    kKeep,     // takes the query and keeps its callback
    kEcho,     // takes the query and answers with its request at once
    kDrop,     // takes the query and lets go of the callback unanswered
  };

  explicit RecordingHandler(std::string name = "handler",
                            std::vector<std::string>* ask_log = nullptr)
      : name_(std::move(name)), ask_log_(ask_log) {}

  Mode mode = Mode::kKeep;
  std::vector<int64_t> queries;
  std::vector<CefString> requests;
  std::vector<bool> persistent;
  std::map<int64_t, CefRefPtr<Callback>> callbacks;
  std::vector<int64_t> canceled;

  bool OnQuery(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64_t query_id,
               const CefString& request, bool is_persistent,
               CefRefPtr<Callback> callback) override {
    if (ask_log_) ask_log_->push_back(name_);
    if (mode == Mode::kDecline) return false;
    queries.push_back(query_id);
    requests.push_back(request);
    persistent.push_back(is_persistent);
    if (mode == Mode::kKeep) callbacks[query_id] = callback;
    if (mode == Mode::kEcho) callback->Success(request);
    return true;
  }

  void OnQueryCanceled(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, int64_t query_id) override {
    canceled.push_back(query_id);
  }

  CefRefPtr<Callback> last_callback() const {
    if (queries.empty()) return nullptr;
    const auto it = callbacks.find(queries.back());
    return it == callbacks.end() ? nullptr : it->second;
  }

 private:
  const std::string name_;
  std::vector<std::string>* const ask_log_;
};

}  // namespace router_fakes

#endif  // CEF_TESTS_ROUTER_RECORDING_HANDLER_H_
