/*
 * Matches held pages that have no opener to link requests. OnMaking and OnMade count the runtime's
 * own targets still in flight. made_ remembers targets made before their page was held. waiting_
 * keeps pages until nothing is in flight, and then Settle gives each one, in order, the oldest
 * queued request.
 */
#include "src/engine/link_tabs.h"

#include <algorithm>

namespace engine {

std::optional<cef_window_open_disposition_t> LinkTabs::DispositionOf(const std::string& name) {
  // The engine opens a link's new tab behind the current one, as a desktop
  // browser does for a middle click or Ctrl with a click.
  if (name == "newTab") return CEF_WOD_NEW_BACKGROUND_TAB;
  if (name == "newWindow") return CEF_WOD_NEW_WINDOW;
  return std::nullopt;
}

std::vector<LinkTabs::Outcome> LinkTabs::OnMade(const std::string& target_id) {
  // Clamped at zero, so an OnMade without a matching OnMaking cannot push the count below zero.
  making_ = std::max(making_ - 1, 0);
  std::vector<Outcome> outcomes;
  const auto held = std::find_if(waiting_.begin(), waiting_.end(), [&](const OpenedWindow& window) {
    return window.target_id == target_id;
  });
  if (held != waiting_.end()) {
    outcomes.push_back({*held, std::nullopt});
    waiting_.erase(held);
  } else if (!target_id.empty()) {
    made_.insert(target_id);
  }
  if (making_ == 0) {
    std::vector<Outcome> settled = Settle();
    outcomes.insert(outcomes.end(), settled.begin(), settled.end());
  }
  return outcomes;
}

std::vector<LinkTabs::Outcome> LinkTabs::OnHeld(const OpenedWindow& window) {
  // A target already made belongs to the runtime, so its page comes back at once with no request.
  if (made_.erase(window.target_id)) return {{window, std::nullopt}};
  waiting_.push_back(window);
  return making_ == 0 ? Settle() : std::vector<Outcome>{};
}

std::vector<LinkTabs::Outcome> LinkTabs::Settle() {
  std::vector<Outcome> outcomes;
  for (const OpenedWindow& window : waiting_) {
    std::optional<Request> request;
    // When there are more held pages than requests, the remaining pages get no request.
    if (!requests_.empty()) {
      request = std::move(requests_.front());
      requests_.pop_front();
    }
    outcomes.push_back({window, std::move(request)});
  }
  waiting_.clear();
  return outcomes;
}

}  // namespace engine
