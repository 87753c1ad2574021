#ifndef CEF_SRC_ENGINE_PAGE_NAVIGATION_H_
#define CEF_SRC_ENGINE_PAGE_NAVIGATION_H_

#include <optional>
#include <string>

#include "include/internal/cef_types_content.h"

namespace engine {

// One load of a frame, as the engine reports it, from its start to its end.
struct PageLoad {
  std::string loader_id;  // the engine's id of the navigation
  std::string url;        // as the program names it
  cef_transition_type_t transition = TT_LINK;
  bool accepted = false;    // OnBeforeBrowse let it go: the frame is loading
  bool committed = false;   // the new document is there
  bool ended = false;       // its end or error was reported
  bool error_page = false;  // the engine shows its own error page for it
  int http_status = 0;
};

// A frame's loads: the one waiting for OnBeforeBrowse and the current one.
struct FrameLoads {
  std::optional<PageLoad> starting;
  std::optional<PageLoad> current;
};

// A main-frame load the browser asked for, until the engine starts it.
struct OwnLoad {
  std::string engine_url;
  cef_transition_type_t transition = TT_EXPLICIT;
  // OnBeforeBrowse was already asked (for a URL the engine does not hold).
  bool asked = false;
};

// The transition of a navigation that the engine started with
// |navigation_type| ("differentDocument", "reload", "historyDifferentDocument",
// ...), for the main frame or a sub-frame; |own| is the browser's own load
// when this navigation is it.
cef_transition_type_t TransitionOf(const std::string& navigation_type, bool is_main,
                                   const OwnLoad* own);

// True when the engine holds a navigation to |url| until it is let go (it
// intercepts http, https and file documents); other navigations (data:,
// about:) cannot be held.
bool EngineHoldsNavigation(const std::string& url);

// True for the navigation types that stay in the same document.
bool IsSameDocument(const std::string& navigation_type);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_NAVIGATION_H_
