#ifndef CEF_SRC_ENGINE_PAGE_POPUPS_H_
#define CEF_SRC_ENGINE_PAGE_POPUPS_H_

#include <optional>
#include <string>
#include <vector>

// A page's window.open asks before it reaches the engine: the page script
// (popup_page_script.js) puts the question as a prompt with a marker the
// page cannot read, which the runtime answers itself.
namespace engine {

// The script every frame runs in its main world.
std::string PopupPageScript();

// What a page asked about: the new window's address (as the engine names
// it) and its window features ("name" or "name=value").
struct PopupQuestion {
  std::string url;
  std::vector<std::string> features;
};

// True when a prompt's |message| is the page script's; |question| is then
// what it asks, or nothing when the message cannot be read.
bool IsPopupQuestion(const std::string& message, std::optional<PopupQuestion>* question);

// True when the window named |window_name| is one the page script opened
// only to spend the gesture of a denied popup: it is closed unasked.
bool IsSpentWindow(const std::string& window_name);

// The prompt's answers.
inline constexpr char kPopupAllowed[] = "allow";
inline constexpr char kPopupDenied[] = "deny";

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_POPUPS_H_
