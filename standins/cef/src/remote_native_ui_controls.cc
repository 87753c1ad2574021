/*
 * Turns a remote control's text into a native UI answer by trying each fixed prefix in turn.
 * Malformed text of a recognised form yields nothing instead of trying later forms. Text after the
 * prefix is UTF-8 and is widened for the native boxes.
 */
#include "src/remote_native_ui_controls.h"

#include <algorithm>
#include <charconv>
#include <string>

#include "include/internal/cef_string.h"

namespace {

// The conversion from UTF-8 to a wide string goes through CefString.
std::wstring Wide(std::string_view text) { return CefString(std::string(text)).ToWString(); }

// |text| without |prefix|, or nothing when it does not begin with it.
std::optional<std::string_view> After(std::string_view text, std::string_view prefix) {
  if (text.substr(0, prefix.size()) != prefix) return std::nullopt;
  return text.substr(prefix.size());
}

}  // namespace

std::optional<native_ui::Answer> ParseNativeUiControl(std::string_view text) {
  using native_ui::Kind;
  if (std::optional<std::string_view> id = After(text, "answer-menu ")) {
    int command_id = 0;
    const auto [end, error] = std::from_chars(id->data(), id->data() + id->size(), command_id);
    // The rest of the text must be exactly one decimal int, so "answer-menu 12x" and "answer-menu
    // " both yield nothing.
    if (id->empty() || error != std::errc() || end != id->data() + id->size()) return std::nullopt;
    // An ID of 0 dismisses the menu, so accept is false for it.
    return native_ui::Answer{Kind::kMenu, command_id != 0, command_id, {}, {}};
  }
  if (text == "answer-message-box ok" || text == "answer-message-box cancel") {
    // The last letter tells "ok" apart from "cancel".
    return native_ui::Answer{Kind::kMessageBox, text.back() == 'k', 0, {}, {}};
  }
  if (text == "answer-input-box cancel") {
    return native_ui::Answer{Kind::kInputBox, false, 0, {}, {}};
  }
  if (std::optional<std::string_view> typed = After(text, "answer-input-box ok ")) {
    return native_ui::Answer{Kind::kInputBox, true, 0, Wide(*typed), {}};
  }
  if (std::optional<std::string_view> lines = After(text, "answer-file-dialog")) {
    // This keeps text such as "answer-file-dialogX" from being read as a file dialog answer.
    if (!lines->empty() && lines->front() != '\n') return std::nullopt;
    native_ui::Answer answer{Kind::kFileDialog, false, 0, {}, {}};
    while (!lines->empty()) {
      lines->remove_prefix(1);  // the line break
      const size_t end = std::min(lines->find('\n'), lines->size());
      // Empty lines, as in "\n\n", add no path.
      if (end > 0) answer.paths.push_back(Wide(lines->substr(0, end)));
      lines->remove_prefix(end);
    }
    // When no path is given, the dialog is cancelled.
    answer.accept = !answer.paths.empty();
    return answer;
  }
  return std::nullopt;
}
