#ifndef CEF_SRC_ENGINE_PAGE_UI_H_
#define CEF_SRC_ENGINE_PAGE_UI_H_

#include <string>

// The runtime's script that reports the context menus a page asks for; it
// runs in every frame, in the runtime's own world (page_watcher.h).
namespace engine {

// Its binding's name, hidden from pages, the same for the engine's run.
const std::string& PageUiBinding();
// The script, calling that binding.
std::string PageUiScript();

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_UI_H_
