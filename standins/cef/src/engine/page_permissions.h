#ifndef CEF_SRC_ENGINE_PAGE_PERMISSIONS_H_
#define CEF_SRC_ENGINE_PAGE_PERMISSIONS_H_

#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_values.h"
#include "src/engine/engine_script_context.h"

// Permission requests of the engine's pages, decided by the application's
// permission handler. The engine denies every permission the handler decides
// unless the handler allowed it for the origin; a page script
// (permission_page_script.js) asks the runtime before each request reaches
// the engine.
namespace engine {

// The engine's permissions (its descriptors) that the handler decides; the
// engine's default for each is "denied".
std::vector<CefRefPtr<CefDictionaryValue>> HandlerDecidedPermissions();

// The binding the page script talks through (hidden from pages), and the
// script every frame runs.
const std::string& PermissionBinding();
std::string PermissionPageScript();

// A page's request (|payload|, the page script's message) from the main world
// |context| of a frame whose page has the origin |origin|
// ("scheme://host[:port]/"): the handler is asked (OnShowPermissionPrompt or
// OnRequestMediaAccessPermission); once it answered, the engine's setting
// for the origin is what it allowed, and then the page's call goes on. A
// request that is not answered leaves the call waiting; one the handler does
// not take, or whose callback is released unanswered, is denied.
void AskPermission(CefRefPtr<CefBrowser> browser, CefRefPtr<EngineScriptContext> context,
                   const std::string& origin, const std::string& payload);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_PERMISSIONS_H_
