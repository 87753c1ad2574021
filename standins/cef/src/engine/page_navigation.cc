/*
 * Classifies engine navigations for the CEF handlers: the transition to report, whether the engine
 * can hold a URL, and whether a navigation stays in its document.
 */
#include "src/engine/page_navigation.h"

#include <windows.h>

#include <cstring>

namespace engine {

namespace {

cef_transition_type_t With(int source, int flags) {
  return static_cast<cef_transition_type_t>(source | flags);
}

}  // namespace

cef_transition_type_t TransitionOf(const std::string& navigation_type, bool is_main,
                                   const OwnLoad* own) {
  // Sub-frames are reported as manual sub-frame loads before the browser's own load is even
  // considered.
  if (!is_main) return TT_MANUAL_SUBFRAME;
  if (own) return own->transition;
  if (navigation_type == "reload" || navigation_type == "reloadBypassingCache") return TT_RELOAD;
  if (navigation_type == "historyDifferentDocument" || navigation_type == "historySameDocument" ||
      navigation_type == "restore" || navigation_type == "restoreWithPost") {
    return With(TT_EXPLICIT, TT_FORWARD_BACK_FLAG);
  }
  return TT_LINK;
}

bool EngineHoldsNavigation(const std::string& url) {
  for (const char* scheme : {"http:", "https:", "file:"}) {
    if (_strnicmp(url.c_str(), scheme, std::strlen(scheme)) == 0) return true;
  }
  return false;
}

bool IsSameDocument(const std::string& navigation_type) {
  return navigation_type == "sameDocument" || navigation_type == "historySameDocument";
}

}  // namespace engine
