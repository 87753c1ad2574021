/*
 * Keeps a process-wide registry of message routers' page sides, keyed by an increasing integer,
 * and builds the scripts that install a router's query and cancel functions in a page and hand
 * answers back to it. RouterPageSides copies the registry in key order, so later registrations
 * come last. The render-process handler is looked up through the engine's application on each
 * call, and SendToRenderer delivers a browser message to it directly, within this process, with
 * PID_BROWSER as the source.
 */
#include "src/engine/engine_renderer.h"

#include <map>

#include "engine/router_page_script.h"
#include "include/cef_parser.h"
#include "src/engine/engine.h"
#include "src/engine/hidden_name.h"
#include "src/engine/script_literal.h"

namespace engine {
namespace {

// A function-local static, so the map exists on first use whatever order statics are set up in.
std::map<int, RouterPageSide>& Sides() {
  static std::map<int, RouterPageSide> sides;
  return sides;
}


}  // namespace

int AddRouterPageSide(
    const CefMessageRouterConfig& config,
    std::function<void(CefRefPtr<EngineScriptContext>, const std::string&)> on_call) {
  // Keys start at 1 and are not reused after removal, so 0 never names a registered side.
  static int last_key = 0;
  const int key = ++last_key;
  Sides()[key] = {key, config, HiddenName("__tavrinRouter"), HiddenName("__tavrinRouterAnswer"),
                  std::move(on_call)};
  return key;
}

void RemoveRouterPageSide(int key) { Sides().erase(key); }

// Returns copies, so the caller's list stays as it was when sides are later added or removed.
std::vector<RouterPageSide> RouterPageSides() {
  std::vector<RouterPageSide> sides;
  for (const auto& [key, side] : Sides()) sides.push_back(side);
  return sides;
}

// The result is the page script called on one JSON object holding the query, cancel, binding and
// answer names.
std::string RouterPageScript(const RouterPageSide& side) {
  CefRefPtr<CefDictionaryValue> config = CefDictionaryValue::Create();
  config->SetString("query", side.config.js_query_function);
  config->SetString("cancel", side.config.js_cancel_function);
  config->SetString("binding", side.binding);
  config->SetString("answer", side.answer_function);
  CefRefPtr<CefValue> value = CefValue::Create();
  value->SetDictionary(config);
  return std::string(kRouterPageScript) + "(" +
         CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString() + ");";
}

std::string RouterAnswerScript(const RouterPageSide& side, int request_id, bool success,
                               const std::string& response, int error_code) {
  // Both the function name and the response go through ScriptLiteral, so the response reaches the
  // page as a string value; request 7 failing with code 3 gives window[...](7,false,...,3);
  return "window[" + ScriptLiteral(side.answer_function) + "](" + std::to_string(request_id) + "," +
         (success ? "true" : "false") + "," + ScriptLiteral(response) + "," + std::to_string(error_code) +
         ");";
}

CefRefPtr<CefRenderProcessHandler> RenderProcessHandler() {
  Engine* engine = Engine::Get();
  // Null when no engine is running or it has no application.
  return engine && engine->app() ? engine->app()->GetRenderProcessHandler() : nullptr;
}

void SendToRenderer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefProcessMessage> message) {
  // Without a handler the message is dropped.
  if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
    handler->OnProcessMessageReceived(browser, frame, PID_BROWSER, message);
  }
}

}  // namespace engine
