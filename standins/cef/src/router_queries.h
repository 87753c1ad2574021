#ifndef CEF_SRC_ROUTER_QUERIES_H_
#define CEF_SRC_ROUTER_QUERIES_H_

#include <cstdint>
#include <functional>
#include <map>
#include <vector>

#include "include/wrapper/cef_message_router.h"
#include "src/router_wire.h"

// The browser side's handlers and open queries. The router owns it through a
// shared pointer and each query's callback watches it through a weak one, so
// a callback that outlives the router finds nothing and stays silent.
//
// Operations that call into handlers can be re-entered from them (a handler
// may answer, cancel or remove itself from inside a call); callers keep a
// shared pointer to the table for the length of such a call.
//
// Answering or cancelling an open query must happen on the UI thread. Calls
// that find nothing to do are not checked: the owner of a router may release
// its handlers and callbacks after CefShutdown, when no query is open.
class RouterQueries {
 public:
  using Handler = CefMessageRouterBrowserSide::Handler;

  // A query that a handler holds or is being offered, and that has neither
  // ended nor been cancelled.
  struct OpenQuery {
    CefRefPtr<CefBrowser> browser;
    CefRefPtr<CefFrame> frame;
    int context_id = 0;
    int request_id = 0;
    bool persistent = false;
    Handler* handler = nullptr;
  };
  using Filter = std::function<bool(const OpenQuery&)>;

  explicit RouterQueries(const CefMessageRouterConfig& config) : config_(config) {}

  const CefMessageRouterConfig& config() const { return config_; }

  bool AddHandler(Handler* handler, bool first);
  bool RemoveHandler(Handler* handler);
  bool HasHandler(Handler* handler) const;
  std::vector<Handler*> handlers() const { return handlers_; }

  // Records a new open query and returns its id.
  int64_t Open(OpenQuery query);
  // The open query |id|, or null; the pointer is good until the next change.
  OpenQuery* Find(int64_t id);
  int Count(const Filter& filter) const;

  // Sends an answer to query |id|'s page. A failure, or any
  // answer to a non-persistent query, ends the query. Does nothing when the
  // query is not open. |released|: the failure stands for a callback let go
  // of without an answer.
  void Answer(int64_t id, bool success, const CefString& response, int error_code,
              const CefString& error_message, bool released = false);
  // Ends every matching query, in the order they were opened: fails it as
  // cancelled towards the page when |notify_page| and tells its handler.
  void Cancel(const Filter& filter, bool notify_page);

 private:
  const CefMessageRouterConfig config_;
  std::vector<Handler*> handlers_;
  std::map<int64_t, OpenQuery> open_;
  int64_t last_id_ = 0;
};

#endif  // CEF_SRC_ROUTER_QUERIES_H_
