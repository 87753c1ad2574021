#include <memory>
#include <utility>

#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "include/wrapper/cef_message_router.h"
#include "src/router_queries.h"
#include "src/router_wire.h"

namespace {

using Handler = CefMessageRouterBrowserSide::Handler;
using OpenQuery = RouterQueries::OpenQuery;

// Hands an answer to the router on the UI thread; from any other thread it
// is posted there first, as CEF does.
void Deliver(const std::weak_ptr<RouterQueries>& weak_queries, int64_t id, bool success,
             const CefString& response, int error_code, const CefString& error_message,
             bool released = false) {
  if (!CefCurrentlyOn(TID_UI)) {
    CefPostTask(TID_UI, base::BindOnce(&Deliver, weak_queries, id, success, response, error_code,
                                       error_message, released));
    return;
  }
  if (std::shared_ptr<RouterQueries> queries = weak_queries.lock()) {
    queries->Answer(id, success, response, error_code, error_message, released);
  }
}

// One query's way back to its page. It reaches the page only while the query
// is open in a router that still exists. Its methods may be called on any
// thread.
class QueryCallback : public CefMessageRouterBrowserSide::Callback {
 public:
  QueryCallback(std::weak_ptr<RouterQueries> queries, int64_t id)
      : queries_(std::move(queries)), id_(id) {}

  // A query whose handler lets go of it without an answer would leave the
  // page waiting for good; it fails as cancelled instead.
  ~QueryCallback() override {
    Deliver(queries_, id_, false, CefString(), router_wire::kCanceledErrorCode,
            router_wire::kCanceledErrorMessage, /*released=*/true);
  }

  void Success(const CefString& response) override {
    Deliver(queries_, id_, true, response, 0, CefString());
  }

  void Failure(int error_code, const CefString& error_message) override {
    Deliver(queries_, id_, false, CefString(), error_code, error_message);
  }

 private:
  const std::weak_ptr<RouterQueries> queries_;
  const int64_t id_;
  IMPLEMENT_REFCOUNTING(QueryCallback);
};

bool SameBrowser(const CefRefPtr<CefBrowser>& a, const CefRefPtr<CefBrowser>& b) {
  return a && b && a->GetIdentifier() == b->GetIdentifier();
}

bool SameFrame(const CefRefPtr<CefFrame>& a, const CefRefPtr<CefFrame>& b) {
  return a && b && a->GetIdentifier() == b->GetIdentifier();
}

class MessageRouterBrowserSideImpl : public CefMessageRouterBrowserSide {
 public:
  explicit MessageRouterBrowserSideImpl(const CefMessageRouterConfig& config)
      : queries_(std::make_shared<RouterQueries>(config)) {}

  bool AddHandler(Handler* handler, bool first) override {
    return queries_->AddHandler(handler, first);
  }

  bool RemoveHandler(Handler* handler) override {
    const std::shared_ptr<RouterQueries> queries = queries_;
    if (!queries->RemoveHandler(handler)) return false;
    queries->Cancel([handler](const OpenQuery& query) { return query.handler == handler; }, true);
    return true;
  }

  void CancelPending(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    const std::shared_ptr<RouterQueries> queries = queries_;
    queries->Cancel(Matching(browser, handler), true);
  }

  int GetPendingCount(CefRefPtr<CefBrowser> browser, Handler* handler) override {
    return queries_->Count(Matching(browser, handler));
  }

  // The page that sent these queries is gone, so only the handlers hear of it.
  void OnBeforeClose(CefRefPtr<CefBrowser> browser) override {
    CEF_REQUIRE_UI_THREAD();
    CancelForBrowser(browser);
  }
  void OnRenderProcessTerminated(CefRefPtr<CefBrowser> browser) override {
    CEF_REQUIRE_UI_THREAD();
    CancelForBrowser(browser);
  }

  void OnBeforeBrowse(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame) override {
    CEF_REQUIRE_UI_THREAD();
    if (!frame) return;
    if (frame->IsMain()) {
      CancelForBrowser(browser);
      return;
    }
    const std::shared_ptr<RouterQueries> queries = queries_;
    queries->Cancel(
        [&](const OpenQuery& query) {
          return SameBrowser(query.browser, browser) && SameFrame(query.frame, frame);
        },
        false);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    CEF_REQUIRE_UI_THREAD();
    if (source_process != PID_RENDERER || !message) return false;
    const CefMessageRouterConfig& config = queries_->config();
    const CefString name = message->GetName();
    if (name != router_wire::QueryMessageName(config) &&
        name != router_wire::CancelMessageName(config)) {
      return false;
    }
    // A message of the router's that is malformed or names no frame is
    // dropped: there is no query to answer.
    if (!browser || !frame) return true;
    if (auto query = router_wire::ReadQuery(config, message)) {
      OfferQuery(browser, frame, *query);
    } else if (auto cancel = router_wire::ReadCancel(config, message)) {
      CancelFromPage(browser, frame, *cancel);
    }
    return true;
  }

 private:
  static RouterQueries::Filter Matching(CefRefPtr<CefBrowser> browser, Handler* handler) {
    return [browser, handler](const OpenQuery& query) {
      return (!browser || SameBrowser(query.browser, browser)) &&
             (!handler || query.handler == handler);
    };
  }

  void CancelForBrowser(const CefRefPtr<CefBrowser>& browser) {
    if (!browser) return;
    const std::shared_ptr<RouterQueries> queries = queries_;
    queries->Cancel([&](const OpenQuery& query) { return SameBrowser(query.browser, browser); },
                    false);
  }

  // The page gave up on its query (cefQueryCancel), so it expects no answer.
  void CancelFromPage(const CefRefPtr<CefBrowser>& browser, const CefRefPtr<CefFrame>& frame,
                      const router_wire::CancelMessage& cancel) {
    const std::shared_ptr<RouterQueries> queries = queries_;
    queries->Cancel(
        [&](const OpenQuery& query) {
          return SameBrowser(query.browser, browser) && SameFrame(query.frame, frame) &&
                 query.context_id == cancel.context_id && query.request_id == cancel.request_id;
        },
        false);
  }

  // Asks the handlers in order until one takes the query. The query is open
  // while they are asked, so a handler can answer it from inside OnQuery.
  void OfferQuery(const CefRefPtr<CefBrowser>& browser, const CefRefPtr<CefFrame>& frame,
                  const router_wire::QueryMessage& message) {
    const std::shared_ptr<RouterQueries> queries = queries_;
    const int64_t id = queries->Open(
        {browser, frame, message.context_id, message.request_id, message.persistent, nullptr});
    CefRefPtr<CefMessageRouterBrowserSide::Callback> callback = new QueryCallback(queries, id);
    for (Handler* handler : queries->handlers()) {
      OpenQuery* query = queries->Find(id);
      if (!query) return;  // answered or cancelled by an earlier handler
      if (!queries->HasHandler(handler)) continue;
      query->handler = handler;
      if (handler->OnQuery(browser, frame, id, message.request, message.persistent, callback)) {
        return;
      }
    }
    // No handler took it.
    callback->Failure(router_wire::kCanceledErrorCode, router_wire::kCanceledErrorMessage);
  }

  const std::shared_ptr<RouterQueries> queries_;
  IMPLEMENT_REFCOUNTING(MessageRouterBrowserSideImpl);
};

}  // namespace

CefRefPtr<CefMessageRouterBrowserSide> CefMessageRouterBrowserSide::Create(
    const CefMessageRouterConfig& config) {
  return new MessageRouterBrowserSideImpl(config);
}
