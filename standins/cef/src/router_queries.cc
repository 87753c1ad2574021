/*
 * Keeps the browser side's ordered list of handlers and a table of open queries, keyed by ids that
 * keep increasing. Answer and Cancel take a query out of the table before they send the page an
 * answer through the renderer link or tell the handler, so calls re-entered from those steps
 * already see the query ended.
 */
#include "src/router_queries.h"

#include <algorithm>
#include <utility>

#include "include/wrapper/cef_helpers.h"
#include "src/renderer_link.h"

namespace {

void SendAnswer(const CefMessageRouterConfig& config, const RouterQueries::OpenQuery& query,
                router_wire::AnswerMessage answer,
                renderer_link::Cause cause = renderer_link::Cause::kSent) {
  // The page tells queries apart by context and request numbers, so these are copied from the
  // query over whatever the answer held.
  answer.context_id = query.context_id;
  answer.request_id = query.request_id;
  renderer_link::SendToRenderer(query.browser, query.frame,
                                router_wire::BuildAnswer(config, answer), cause);
}

}  // namespace

bool RouterQueries::AddHandler(Handler* handler, bool first) {
  // Null and duplicate handlers are refused; |first| puts the new handler ahead of the others.
  if (!handler || HasHandler(handler)) return false;
  handlers_.insert(first ? handlers_.begin() : handlers_.end(), handler);
  return true;
}

bool RouterQueries::RemoveHandler(Handler* handler) {
  const auto it = std::find(handlers_.begin(), handlers_.end(), handler);
  if (it == handlers_.end()) return false;
  handlers_.erase(it);
  return true;
}

bool RouterQueries::HasHandler(Handler* handler) const {
  return std::find(handlers_.begin(), handlers_.end(), handler) != handlers_.end();
}

int64_t RouterQueries::Open(OpenQuery query) {
  // Ids start at 1 and are never reused while this table lives.
  const int64_t id = ++last_id_;
  open_.emplace(id, std::move(query));
  return id;
}

RouterQueries::OpenQuery* RouterQueries::Find(int64_t id) {
  const auto it = open_.find(id);
  return it == open_.end() ? nullptr : &it->second;
}

int RouterQueries::Count(const Filter& filter) const {
  return static_cast<int>(std::count_if(open_.begin(), open_.end(),
                                        [&](const auto& entry) { return filter(entry.second); }));
}

void RouterQueries::Answer(int64_t id, bool success, const CefString& response, int error_code,
                           const CefString& error_message, bool released) {
  CEF_REQUIRE_UI_THREAD();
  const auto it = open_.find(id);
  if (it == open_.end()) return;
  // Copied rather than referenced, since the erase below would leave a reference dangling.
  OpenQuery query = it->second;
  // The query leaves the table before the page hears of it, so whatever the
  // delivery sets off sees it ended.
  if (!success || !query.persistent) open_.erase(it);
  router_wire::AnswerMessage answer;
  answer.success = success;
  answer.response = response;
  answer.error_code = error_code;
  answer.error_message = error_message;
  // A persistent query that succeeded stays open, so its page can get more answers.
  SendAnswer(config_, query, std::move(answer),
             released ? renderer_link::Cause::kCallbackReleased : renderer_link::Cause::kSent);
}

void RouterQueries::Cancel(const Filter& filter, bool notify_page) {
  CEF_REQUIRE_UI_THREAD();
  // Ids are gathered first because the handler calls below may change open_ while it is walked;
  // map order gives the order of opening.
  std::vector<int64_t> ids;
  for (const auto& [id, query] : open_) {
    if (filter(query)) ids.push_back(id);
  }
  for (const int64_t id : ids) {
    // An earlier handler's OnQueryCanceled may have ended this one already.
    const auto it = open_.find(id);
    if (it == open_.end()) continue;
    // Moved out and erased before the page or the handler hears of it.
    const OpenQuery query = std::move(it->second);
    open_.erase(it);
    if (notify_page) {
      router_wire::AnswerMessage answer;
      answer.error_code = router_wire::kCanceledErrorCode;
      answer.error_message = router_wire::kCanceledErrorMessage;
      SendAnswer(config_, query, std::move(answer));
    }
    // The page hears of the cancel before the handler does; a query with no handler yet just ends.
    if (query.handler) query.handler->OnQueryCanceled(query.browser, query.frame, id);
  }
}
