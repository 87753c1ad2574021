#include <algorithm>
#include <optional>
#include <vector>

#include "include/cef_parser.h"
#include "include/wrapper/cef_message_router.h"
#include "src/engine/engine.h"
#include "src/engine/engine_renderer.h"
#include "src/router_wire.h"

namespace {

// The renderer side keeps the script contexts it is told of, each with the
// number the router's messages name it by, and takes the router's answers.
// Without the engine no script runs: that is all it does, so that the
// product's renderer code runs as it would. With the engine it also puts
// its functions into every page and carries the page's queries and the
// answers between the page and the browser side.
class MessageRouterRendererSideImpl : public CefMessageRouterRendererSide {
 public:
  explicit MessageRouterRendererSideImpl(const CefMessageRouterConfig& config) : config_(config) {
    if (!engine::Engine::Get()) return;
    page_side_key_ = engine::AddRouterPageSide(
        config, [this](CefRefPtr<engine::EngineScriptContext> context, const std::string& payload) {
          OnPageCall(context, payload);
        });
  }

  ~MessageRouterRendererSideImpl() override {
    if (page_side_key_) engine::RemoveRouterPageSide(page_side_key_);
  }

  int GetContextCount(CefRefPtr<CefBrowser> browser) override {
    return static_cast<int>(
        std::count_if(contexts_.begin(), contexts_.end(), [&](const Context& context) {
          return !browser || context.browser_id == browser->GetIdentifier();
        }));
  }

  void OnContextCreated(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        CefRefPtr<CefV8Context> context) override {
    (void)frame;
    if (!browser || !context || Find(context) != contexts_.end()) return;
    contexts_.push_back({browser->GetIdentifier(), ++last_context_number_, context});
  }

  void OnContextReleased(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                         CefRefPtr<CefV8Context> context) override {
    (void)browser, (void)frame;
    const auto it = Find(context);
    if (it != contexts_.end()) contexts_.erase(it);
  }

  bool OnProcessMessageReceived(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                CefProcessId source_process,
                                CefRefPtr<CefProcessMessage> message) override {
    (void)browser, (void)frame;
    if (source_process != PID_BROWSER) return false;
    const std::optional<router_wire::AnswerMessage> answer =
        router_wire::ReadAnswer(config_, message);
    if (!answer) return false;
    if (auto page_context = PageContextNumbered(answer->context_id)) {
      if (const std::optional<engine::RouterPageSide> side = PageSide()) {
        page_context->Run(engine::RouterAnswerScript(
            *side, answer->request_id, answer->success,
            (answer->success ? answer->response : answer->error_message).ToString(),
            answer->error_code));
      }
    }
    return true;
  }

 private:
  struct Context {
    int browser_id = 0;
    int number = 0;  // the context's number in the router's messages
    CefRefPtr<CefV8Context> context;
  };

  std::vector<Context>::iterator Find(const CefRefPtr<CefV8Context>& context) {
    return std::find_if(contexts_.begin(), contexts_.end(),
                        [&](const Context& entry) { return entry.context == context; });
  }

  CefRefPtr<engine::EngineScriptContext> PageContextNumbered(int number) {
    const auto it = std::find_if(contexts_.begin(), contexts_.end(),
                                 [&](const Context& entry) { return entry.number == number; });
    if (it == contexts_.end()) return nullptr;
    return dynamic_cast<engine::EngineScriptContext*>(it->context.get());
  }

  std::optional<engine::RouterPageSide> PageSide() const {
    for (const engine::RouterPageSide& side : engine::RouterPageSides()) {
      if (side.key == page_side_key_) return side;
    }
    return std::nullopt;
  }

  // A call of the page's query or cancel function, sent to the browser side
  // as the renderer would send it.
  void OnPageCall(CefRefPtr<engine::EngineScriptContext> context, const std::string& payload) {
    const auto it = Find(context.get());
    if (it == contexts_.end()) return;
    CefRefPtr<CefValue> value = CefParseJSON(payload, JSON_PARSER_RFC);
    if (!value || value->GetType() != VTYPE_DICTIONARY) return;
    CefRefPtr<CefDictionaryValue> call = value->GetDictionary();
    if (call->GetType("id") != VTYPE_INT) return;
    const int request_id = call->GetInt("id");
    const std::string kind = call->GetString("kind").ToString();
    CefRefPtr<CefProcessMessage> message;
    if (kind == "query" && call->GetType("request") == VTYPE_STRING) {
      message = router_wire::BuildQuery(
          config_,
          {it->number, request_id, call->GetString("request"), call->GetBool("persistent")});
    } else if (kind == "cancel") {
      message = router_wire::BuildCancel(config_, {it->number, request_id});
    }
    CefRefPtr<CefFrame> frame = context->frame();
    if (message && frame) frame->SendProcessMessage(PID_BROWSER, message);
  }

  const CefMessageRouterConfig config_;
  std::vector<Context> contexts_;
  int last_context_number_ = 0;
  int page_side_key_ = 0;
  IMPLEMENT_REFCOUNTING(MessageRouterRendererSideImpl);
};

}  // namespace

CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(
    const CefMessageRouterConfig& config) {
  return new MessageRouterRendererSideImpl(config);
}
