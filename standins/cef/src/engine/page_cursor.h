#ifndef CEF_SRC_ENGINE_PAGE_CURSOR_H_
#define CEF_SRC_ENGINE_PAGE_CURSOR_H_

#include <windows.h>

#include <string>

namespace engine {

// The system's cursor for a CSS cursor keyword, as the engine shows it on
// Windows: the arrow for one the system has no cursor like, none for "none".
// System cursors are shared: they are never destroyed.
HCURSOR SystemCursorFor(const std::string& keyword);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_CURSOR_H_
