#include <algorithm>
#include <vector>

#include "include/wrapper/cef_message_router.h"
#include "src/router_wire.h"

namespace {

// Without a script engine there are no functions to define and no page
// callbacks to call: this side keeps the script contexts it is told of and
// takes the router's answers, so the product's renderer code runs as it
// would.
class MessageRouterRendererSideImpl : public CefMessageRouterRendererSide {
 public:
  explicit MessageRouterRendererSideImpl(const CefMessageRouterConfig& config) : config_(config) {}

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
    contexts_.push_back({browser->GetIdentifier(), context});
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
    return source_process == PID_BROWSER && router_wire::ReadAnswer(config_, message);
  }

 private:
  struct Context {
    int browser_id = 0;
    CefRefPtr<CefV8Context> context;
  };

  std::vector<Context>::iterator Find(const CefRefPtr<CefV8Context>& context) {
    return std::find_if(contexts_.begin(), contexts_.end(),
                        [&](const Context& entry) { return entry.context == context; });
  }

  const CefMessageRouterConfig config_;
  std::vector<Context> contexts_;
  IMPLEMENT_REFCOUNTING(MessageRouterRendererSideImpl);
};

}  // namespace

CefRefPtr<CefMessageRouterRendererSide> CefMessageRouterRendererSide::Create(
    const CefMessageRouterConfig& config) {
  return new MessageRouterRendererSideImpl(config);
}
