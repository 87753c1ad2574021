// Scripts in the page: the frames' script contexts as the render-process
// handler sees them, the router's page side, and script runs.

#include "include/cef_parser.h"
#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/engine_renderer.h"
#include "src/engine/engine_script_context.h"
#include "src/engine/page_drops.h"
#include "src/engine/page_ui.h"
#include "src/engine/page_permissions.h"
#include "src/engine/page_popups.h"
#include "src/engine/page_watcher.h"

namespace engine {

namespace {

// Each call builds a new dictionary, so no two protocol messages share parameters.
CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

// The protocol's parameters for an engine binding named |name|, in the
// world |world| (none: the page's main world).
CefRefPtr<CefDictionaryValue> Binding(const std::string& name, const char* world = nullptr) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("name", name);
  if (world) params->SetString("executionContextName", world);
  return params;
}

// The protocol's parameters for a script run in every new document before
// the page's own, in the world |world| (none: the page's main world).
CefRefPtr<CefDictionaryValue> DocumentScript(const std::string& source,
                                             const char* world = nullptr) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("source", source);
  if (world) params->SetString("worldName", world);
  // runImmediately also runs the script at once in the documents already loaded, not only in the
  // ones that come later.
  params->SetBool("runImmediately", true);
  return params;
}

}  // namespace

void EngineScriptContext::Run(const std::string& code) {
  // The context holds its page only weakly: code run after the page is gone is dropped without
  // error.
  if (std::shared_ptr<EnginePage> page = page_.lock()) page->RunInContext(context_id_, code);
}

// Each binding is added before the script that goes with it, so the binding exists when
// runImmediately runs that script in the current document.
void EnginePage::AddPageScripts() {
  // The runtime's own world, which watches what the protocol does not report.
  SendNow("Runtime.addBinding", Binding(PageWatcherBinding(), kRuntimeWorld));
  SendNow("Page.addScriptToEvaluateOnNewDocument",
          DocumentScript(PageWatcherScript(), kRuntimeWorld));
  SendNow("Runtime.addBinding", Binding(PageUiBinding(), kRuntimeWorld));
  SendNow("Page.addScriptToEvaluateOnNewDocument", DocumentScript(PageUiScript(), kRuntimeWorld));
  // The drops script gets no binding of its own here.
  SendNow("Page.addScriptToEvaluateOnNewDocument",
          DocumentScript(PageDropsScript(), kRuntimeWorld));

  // The page asks before its permission requests reach the engine.
  SendNow("Runtime.addBinding", Binding(PermissionBinding()));
  SendNow("Page.addScriptToEvaluateOnNewDocument", DocumentScript(PermissionPageScript()));

  // The page asks before a window it opens reaches the engine.
  SendNow("Page.addScriptToEvaluateOnNewDocument", DocumentScript(PopupPageScript()));

  // Each router side gets its binding and its script in the page's main world; OnBindingCalled
  // finds the side again by its binding name.
  for (const RouterPageSide& side : RouterPageSides()) {
    SendNow("Runtime.addBinding", Binding(side.binding));
    SendNow("Page.addScriptToEvaluateOnNewDocument", DocumentScript(RouterPageScript(side)));
  }
}

// Every context of a known frame is recorded, including those of other worlds, which keep a null
// main_world; Edit looks for such an entry to reach the runtime's world, while Evaluate and
// ExecuteJavaScript look for the ones with a main_world.
void EnginePage::OnContextCreated(CefRefPtr<CefDictionaryValue> context) {
  CefRefPtr<CefDictionaryValue> aux = context->GetDictionary("auxData");
  if (!aux) return;
  const std::string frame_id = aux->GetString("frameId").ToString();
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  // A context with an unknown frame id is never stored, so no entry has an empty frame_id.
  const int id = context->GetInt("id");
  ScriptContext& entry = contexts_[id];
  entry.frame_id = frame_id;
  if (!aux->GetBool("isDefault")) return;  // a world of this runtime's own
  // The new context gets the page only weakly, so its Run does nothing once the page is gone.
  entry.main_world = new EngineScriptContext(weak_from_this(), id, browser_, frame);
  if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
    handler->OnContextCreated(browser_, frame, entry.main_world);
  }
}

void EnginePage::OnContextDestroyed(int context_id) {
  const auto found = contexts_.find(context_id);
  if (found == contexts_.end()) return;
  // The reference is taken before the erase, so the context object still exists for Forget and for
  // OnContextReleased.
  CefRefPtr<EngineScriptContext> context = found->second.main_world;
  contexts_.erase(found);
  if (!context) return;
  context->Forget();
  if (CefRefPtr<CefRenderProcessHandler> handler = RenderProcessHandler()) {
    handler->OnContextReleased(browser_, context->frame(), context);
  }
}

// Each call erases the entry it was given, so the loop ends; going through OnContextDestroyed
// means the handler is told of each main world as it goes.
void EnginePage::OnContextsCleared() {
  while (!contexts_.empty()) OnContextDestroyed(contexts_.begin()->first);
}

void EnginePage::OnBindingCalled(CefRefPtr<CefDictionaryValue> params) {
  // A call from a context that was never recorded, or was already destroyed, is ignored.
  const auto context = contexts_.find(params->GetInt("executionContextId"));
  if (context == contexts_.end()) return;
  const std::string name = params->GetString("name").ToString();
  // Watcher and UI reports count only when they come from the runtime's own world, i.e. an entry
  // without a main_world.
  if (name == PageWatcherBinding()) {
    if (!context->second.main_world) OnWatcherReport(params->GetString("payload").ToString());
    return;
  }
  if (name == PageUiBinding()) {
    if (!context->second.main_world) {
      OnPageUiReport(context->second.frame_id, params->GetString("payload").ToString());
    }
    return;
  }
  // The remaining bindings serve only the page's main world; the same names called from any other
  // world are dropped.
  if (!context->second.main_world) return;
  if (name == PermissionBinding()) {
    // Asked for the page's origin, on which the engine keys its permissions
    // (a frame's request too).
    CefURLParts parts;
    // The origin comes from the main frame's URL even when a subframe asks; if that URL does not
    // parse, the origin is empty.
    const std::string origin =
        CefParseURL(browser_->main_frame()->url(), parts) ? CefString(&parts.origin).ToString()
                                                          : std::string();
    AskPermission(browser_, context->second.main_world, origin,
                  params->GetString("payload").ToString());
    return;
  }
  // The first side whose binding matches handles the call; a name that matches nothing is ignored.
  for (const RouterPageSide& side : RouterPageSides()) {
    if (side.binding == name) {
      side.on_call(context->second.main_world, params->GetString("payload").ToString());
      return;
    }
  }
}

void EnginePage::OnWatcherReport(const std::string& payload) {
  // A payload that is not a JSON object is dropped, and so is a report of an unknown kind.
  CefRefPtr<CefValue> value = CefParseJSON(payload, JSON_PARSER_RFC);
  if (!value || value->GetType() != VTYPE_DICTIONARY) return;
  CefRefPtr<CefDictionaryValue> report = value->GetDictionary();
  const std::string kind = report->GetString("kind").ToString();
  if (kind == "title") {
    page_title_ = report->GetString("title").ToString();
    UpdateTitle();
  } else if (kind == "regions") {
    std::vector<CefDraggableRegion> regions;
    CefRefPtr<CefListValue> list = report->GetList("regions");
    // A missing list counts as no regions: an empty list is reported and has_regions_ goes false.
    for (size_t i = 0; list && i < list->GetSize(); ++i) {
      CefRefPtr<CefDictionaryValue> region = list->GetDictionary(i);
      regions.emplace_back(CefRect(region->GetInt("x"), region->GetInt("y"),
                                   region->GetInt("width"), region->GetInt("height")),
                           region->GetBool("draggable"));
    }
    // OnCommitted reads this flag, so a new document sends an empty region list only if regions
    // were reported before.
    has_regions_ = !regions.empty();
    browser_->ReportDraggableRegions(regions);
  } else if (kind == "fullscreen") {
    OnPageFullscreen(report->GetBool("fullscreen"));
  }
}

void EnginePage::ExitFullscreen() {
  CefRefPtr<CefDictionaryValue> params = Params();
  // With no contextId this runs in the engine's default context; the && makes it a no-op when
  // nothing is fullscreen.
  params->SetString("expression", "document.fullscreenElement && document.exitFullscreen()");
  Send("Runtime.evaluate", params);
}

void EnginePage::RunInContext(int context_id, const std::string& code) {
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("expression", code);
  params->SetInt("contextId", context_id);
  Send("Runtime.evaluate", params);
}

void EnginePage::Evaluate(FrameImpl* frame, const std::string& expression,
                          std::function<void(std::optional<std::string>)> done) {
  const std::string frame_id = EngineFrameOf(frame);
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("expression", expression);
  params->SetBool("returnByValue", true);
  params->SetBool("awaitPromise", true);
  // If several main worlds match, the one the loop meets last is used; if none match, no contextId
  // is set and the engine picks its default context.
  for (const auto& [id, context] : contexts_) {
    if (context.main_world && context.frame_id == frame_id) params->SetInt("contextId", id);
  }
  Send("Runtime.evaluate", params,
       [done = std::move(done)](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
         // The error is checked before result is used, because result may be null when the call
         // failed; a thrown script error also yields nullopt.
         if (!error.empty() || result->HasKey("exceptionDetails")) {
           done(std::nullopt);
           return;
         }
         CefRefPtr<CefDictionaryValue> remote = result->GetDictionary("result");
         // A result with no value still gives a JSON string, written from a new CefValue, so only
         // failures give nullopt.
         CefRefPtr<CefValue> value =
             remote && remote->HasKey("value") ? remote->GetValue("value") : CefValue::Create();
         done(CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString());
       });
}

void EnginePage::ExecuteJavaScript(FrameImpl* frame, const std::string& code) {
  const std::string frame_id = EngineFrameOf(frame);
  // The first matching main world gets the code, without waiting for an answer.
  for (const auto& [id, context] : contexts_) {
    if (context.main_world && context.frame_id == frame_id) {
      RunInContext(id, code);
      return;
    }
  }
  // The main frame's main world, whichever document is there when it runs.
  if (frame_id != main_frame_id_) return;
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("expression", code);
  Send("Runtime.evaluate", params);
}

}  // namespace engine
