#ifndef CEF_SRC_ENGINE_OPENED_WINDOW_H_
#define CEF_SRC_ENGINE_OPENED_WINDOW_H_

#include <string>

namespace engine {

// The engine's new page for a window a page opened. The engine holds it
// before anything of it runs (the opener's script may wait in window.open
// meanwhile) until a popup's browser adopts it or the engine lets it go
// (Engine::ReleaseWindow).
struct OpenedWindow {
  std::string target_id;
  std::string session_id;  // the session the engine attached it with
  std::string opener_target_id;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_OPENED_WINDOW_H_
