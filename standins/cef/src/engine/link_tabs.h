#ifndef CEF_SRC_ENGINE_LINK_TABS_H_
#define CEF_SRC_ENGINE_LINK_TABS_H_

#include <deque>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "include/internal/cef_types_content.h"
#include "src/engine/opened_window.h"

namespace engine {

// The pages the engine opens for a link sent into a new tab or window (a
// middle click, a click with Ctrl or Shift). The engine says which frame
// asked, and for what (Page.frameRequestedNavigation), but gives the new
// page no opener: it comes held like the runtime's own new pages, and is
// told apart from them by the targets the runtime is making. A held page
// without an opener is the runtime's own when its target was made by the
// runtime; while some of the runtime's targets are on their way it waits
// for them, and then goes to the oldest link that asked, if any.
class LinkTabs {
 public:
  struct Request {
    std::string frame_id;  // the engine's frame that asked
    std::string url;       // as the engine names it
    cef_window_open_disposition_t disposition;
  };
  // What becomes of a held page: a link's new page (|request| set), else
  // one of the runtime's own or another page of the engine's.
  struct Outcome {
    OpenedWindow window;
    std::optional<Request> request;
  };

  // The disposition a link's request names ("newTab", "newWindow"), or
  // nothing when it opens no new page.
  static std::optional<cef_window_open_disposition_t> DispositionOf(const std::string& name);

  void OnRequested(Request request) { requests_.push_back(std::move(request)); }
  // A target of the runtime's is asked for, and made (|target_id|, empty
  // when the engine refused).
  void OnMaking() { ++making_; }
  std::vector<Outcome> OnMade(const std::string& target_id);
  // A new page, held, without an opener.
  std::vector<Outcome> OnHeld(const OpenedWindow& window);

 private:
  std::vector<Outcome> Settle();

  int making_ = 0;
  // Made before the engine told of their page.
  std::set<std::string> made_;
  // Held while the runtime's targets are on their way.
  std::vector<OpenedWindow> waiting_;
  std::deque<Request> requests_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_LINK_TABS_H_
