#ifndef CEF_SRC_ENGINE_DEVTOOLS_FRONT_END_H_
#define CEF_SRC_ENGINE_DEVTOOLS_FRONT_END_H_

#include <string>

// The engine's own DevTools front end, which its DevTools endpoint serves:
// a page that shows DevTools attached to a page target of the engine.
namespace engine {

// The front end's URL on the endpoint |endpoint| (the browser target's
// ws://HOST:PORT/... URL), attached to the page target |target_id|.
std::string DevToolsFrontEndUrl(const std::string& endpoint, const std::string& target_id);

// A script for the front end's main world, once it has loaded: it selects the
// inspected page's element at (|x|, |y|), CSS pixels of that page's viewport.
std::string InspectElementScript(double x, double y);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_DEVTOOLS_FRONT_END_H_
