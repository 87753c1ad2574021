#ifndef CEF_SRC_ENGINE_PAGE_DROPS_H_
#define CEF_SRC_ENGINE_PAGE_DROPS_H_

#include <string>

#include "src/drag_data_impl.h"

// What becomes of a drop from another program that the page leaves alone:
// as in a desktop browser, a dropped link, else the first dropped file, is
// opened in the page's main frame.
namespace engine {

// The runtime's script that keeps the page's latest drop; it runs in every
// frame, in the runtime's own world (page_watcher.h).
std::string PageDropsScript();
// An expression for that world in the main frame, once the engine has
// dispatched a drop at (|x|, |y|) (CSS pixels): true when the page left the
// drop alone.
std::string DropLeftAloneExpression(double x, double y);
// The URL a drop of |contents| opens (as the program names URLs), empty
// when it holds neither a link nor a file.
std::string DroppedUrl(const DragContents& contents);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_DROPS_H_
