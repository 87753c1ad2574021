#ifndef CEF_SRC_ENGINE_PAGE_WATCHER_H_
#define CEF_SRC_ENGINE_PAGE_WATCHER_H_

#include <string>

// The runtime's own script in every page of the engine: it runs in a world
// of its own, which the page cannot see, and reports through an engine
// binding exposed to that world only.
namespace engine {

inline constexpr char kRuntimeWorld[] = "tavrin-runtime";

// The binding's name, hidden from pages, the same for the engine's run.
const std::string& PageWatcherBinding();
// The script, calling that binding.
std::string PageWatcherScript();

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_WATCHER_H_
