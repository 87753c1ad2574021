/*
 * Plays the renderer side of the message router for tests: a query or cancel is built into a
 * process message and handed to the client's OnProcessMessageReceived as if it came from the
 * renderer, and answers come back through the renderer link into one process-wide record. Queries
 * are keyed by an id that only grows, each tied to the script context of the frame that sent it,
 * and GetAnswers copies whatever answers have arrived for an id.
 */
#include "include/test/cef_test_query.h"

#include <map>
#include <string>
#include <utility>

#include "include/cef_client.h"
#include "include/wrapper/cef_message_router.h"
#include "src/renderer_link.h"
#include "src/router_wire.h"

namespace cef_test {
namespace {

struct SentQuery {
  int context_id = 0;
  std::vector<QueryAnswer> answers;
};

// What a renderer keeps: a script context per frame and its queries.
struct RendererRecord {
  CefMessageRouterConfig config;
  std::map<std::pair<int, std::u16string>, int> contexts;  // (browser, frame) -> context
  std::map<QueryId, SentQuery> queries;
  // Zero is never handed out, so SendQuery's 0 means nothing was sent; ids start at 1.
  int last_context_id = 0;
  QueryId last_query_id = 0;
};

RendererRecord& Renderer() {
  // A function-local static: one record for the whole process, shared by every browser and kept
  // between calls.
  static RendererRecord record;
  return record;
}

void ReceiveFromBrowser(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                        CefRefPtr<CefProcessMessage> message, renderer_link::Cause cause) {
  RendererRecord& renderer = Renderer();
  const auto answer = router_wire::ReadAnswer(renderer.config, message);
  if (!answer) return;
  const auto it = renderer.queries.find(answer->request_id);
  // An answer for an unknown id, or from a context other than the one that sent the query, is
  // dropped.
  if (it == renderer.queries.end() || it->second.context_id != answer->context_id) return;
  // The last field marks an answer caused by the callback being released rather than by an
  // explicit reply.
  it->second.answers.push_back({answer->success, answer->response, answer->error_code,
                                answer->error_message,
                                cause == renderer_link::Cause::kCallbackReleased});
}

int ContextOf(const CefRefPtr<CefBrowser>& browser, const CefRefPtr<CefFrame>& frame) {
  RendererRecord& renderer = Renderer();
  const auto key = std::make_pair(browser->GetIdentifier(), frame->GetIdentifier().ToString16());
  // Emplacing 0 first means only a new (browser, frame) pair uses up an id: frame A gets 1, frame
  // B 2, frame A again 1.
  const auto [it, added] = renderer.contexts.emplace(key, 0);
  if (added) it->second = ++renderer.last_context_id;
  return it->second;
}

CefRefPtr<CefClient> ClientOf(const CefRefPtr<CefBrowser>& browser) {
  if (!browser) return nullptr;
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  return host ? host->GetClient() : nullptr;
}

}  // namespace

QueryId SendQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                  const CefString& request, bool persistent) {
  CefRefPtr<CefClient> client = ClientOf(browser);
  if (!client || !frame) return 0;
  // The receiver and the query's record are set up before sending, because an answer may arrive
  // during OnProcessMessageReceived and must find both.
  renderer_link::SetReceiver(&ReceiveFromBrowser);
  RendererRecord& renderer = Renderer();
  const QueryId id = ++renderer.last_query_id;
  const int context_id = ContextOf(browser, frame);
  renderer.queries[id].context_id = context_id;
  client->OnProcessMessageReceived(
      browser, frame, PID_RENDERER,
      router_wire::BuildQuery(renderer.config, {context_id, id, request, persistent}));
  return id;
}

bool CancelQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, QueryId query_id) {
  CefRefPtr<CefClient> client = ClientOf(browser);
  RendererRecord& renderer = Renderer();
  const auto it = renderer.queries.find(query_id);
  if (!client || !frame || it == renderer.queries.end()) return false;
  // The cancel comes from the calling frame's script context, which only
  // matches when it is the context that sent the query.
  client->OnProcessMessageReceived(
      browser, frame, PID_RENDERER,
      router_wire::BuildCancel(renderer.config, {ContextOf(browser, frame), query_id}));
  // True only says the cancel was sent; whether it matched is decided on the browser side.
  return true;
}

std::vector<QueryAnswer> GetAnswers(QueryId query_id) {
  const RendererRecord& renderer = Renderer();
  const auto it = renderer.queries.find(query_id);
  return it == renderer.queries.end() ? std::vector<QueryAnswer>() : it->second.answers;
}

}  // namespace cef_test
