// DevTools for a page of the engine: the engine's own front end, attached to
// the page's target, shown by another page, which selects the element the
// user asked to inspect once the front end has loaded.

#include "src/browser_impl.h"
#include "src/engine/devtools_front_end.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"

namespace engine {

std::string EnginePage::DevToolsFrontEndUrl() const {
  if (target_id_.empty()) return std::string();
  return engine::DevToolsFrontEndUrl(engine_.endpoint(), target_id_);
}

void EnginePage::InspectElementIn(EnginePage& front_end, const CefPoint& point) const {
  // The page's CSS pixels: DIP divided by the zoom.
  front_end.RunWhenLoaded(InspectElementScript(point.x / zoom_, point.y / zoom_));
}

void EnginePage::RunWhenLoaded(const std::string& code) {
  const auto loads = loads_.find(main_frame_id_);
  const std::optional<PageLoad>* current = loads == loads_.end() ? nullptr : &loads->second.current;
  if (current && *current && (*current)->ended && !(*current)->error_page &&
      !browser_->IsLoading()) {
    ExecuteJavaScript(browser_->main_frame(), code);
    return;
  }
  run_when_loaded_.push_back(code);
}

void EnginePage::OnMainFrameLoaded() {
  std::vector<std::string> scripts = std::move(run_when_loaded_);
  run_when_loaded_.clear();
  for (const std::string& code : scripts) ExecuteJavaScript(browser_->main_frame(), code);
}

}  // namespace engine
