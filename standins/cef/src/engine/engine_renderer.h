#ifndef CEF_SRC_ENGINE_ENGINE_RENDERER_H_
#define CEF_SRC_ENGINE_ENGINE_RENDERER_H_

#include <functional>
#include <string>
#include <vector>

#include "include/cef_process_message.h"
#include "include/cef_render_process_handler.h"
#include "include/wrapper/cef_message_router.h"
#include "src/engine/engine_script_context.h"

// The renderer's part of the runtime when the engine backs the browsers. As
// in CEF's single-process mode, the application's render-process handler
// runs in the browser process: it is told of WebKit's start and of every
// frame's script context, and takes the messages the browser process sends
// to renderers. The renderer side of a message router puts its functions
// into the engine's pages through a page script registered here.
namespace engine {

// A message router's page side: the script that defines its query and
// cancel functions in every frame, and where the page's calls go.
struct RouterPageSide {
  int key = 0;
  CefMessageRouterConfig config;
  // The page script's way out (an engine binding, taken away from the page)
  // and the page function that takes answers.
  std::string binding;
  std::string answer_function;
  // A call of the page script: a JSON text naming a query or a cancel.
  std::function<void(CefRefPtr<EngineScriptContext> context, const std::string& payload)> on_call;
};

// Registers a router's page side for the pages opened from now on; returns
// a key for RemoveRouterPageSide.
int AddRouterPageSide(
    const CefMessageRouterConfig& config,
    std::function<void(CefRefPtr<EngineScriptContext>, const std::string&)> on_call);
void RemoveRouterPageSide(int key);
std::vector<RouterPageSide> RouterPageSides();
// The script a page runs in every frame for |side|.
std::string RouterPageScript(const RouterPageSide& side);
// The script that hands an answer to the page's callback.
std::string RouterAnswerScript(const RouterPageSide& side, int request_id, bool success,
                               const std::string& response, int error_code);

// The application's render-process handler, or null.
CefRefPtr<CefRenderProcessHandler> RenderProcessHandler();
// A message of the browser process for a renderer: to the render-process
// handler, as the renderer would get it.
void SendToRenderer(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                    CefRefPtr<CefProcessMessage> message);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_RENDERER_H_
