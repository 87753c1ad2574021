/*
 * Takes WM_COPYDATA test controls sent to a render widget. Native UI answers are queued for the
 * next box or menu. Permission prompts are parsed and handed to cef_test::ShowPermissionPrompt in
 * a posted runtime task. Every control is refused unless the global command line carries the
 * controls switch.
 */
#include "src/remote_test_controls.h"

#include <charconv>

#include "include/cef_command_line.h"
#include "include/test/cef_test_handlers.h"
#include "src/remote_native_ui_controls.h"
#include "src/runtime_tasks.h"

namespace {

constexpr std::string_view kPermissionPrompt = "permission-prompt";

bool ControlsAllowed() {
  CefRefPtr<CefCommandLine> command_line = CefCommandLine::GetGlobalCommandLine();
  // The switch is checked on each message; with no global command line, no control is taken.
  return command_line && command_line->HasSwitch(kRemoteTestControlsSwitch);
}

}  // namespace

std::optional<RemotePermissionPrompt> ParseRemoteTestControl(std::string_view text) {
  const size_t first = text.find(' ');
  if (first == std::string_view::npos || text.substr(0, first) != kPermissionPrompt) {
    return std::nullopt;
  }
  const std::string_view rest = text.substr(first + 1);
  const size_t second = rest.find(' ');
  // An empty origin, as from two spaces in a row, is rejected.
  if (second == std::string_view::npos || second == 0) return std::nullopt;
  const std::string_view flags = rest.substr(second + 1);
  RemotePermissionPrompt prompt{std::string(rest.substr(0, second))};
  const auto [end, error] =
      std::from_chars(flags.data(), flags.data() + flags.size(), prompt.flags);
  if (flags.empty() || error != std::errc() || end != flags.data() + flags.size()) {
    return std::nullopt;
  }
  return prompt;
}

bool TakeRemoteTestControl(CefRefPtr<CefBrowser> browser, const COPYDATASTRUCT& message) {
  if (message.dwData != kRemoteTestControlTag || !message.lpData || !ControlsAllowed()) {
    return false;
  }
  // Exactly cbData bytes are read, so the text needs no terminating null.
  const std::string_view text(static_cast<const char*>(message.lpData), message.cbData);
  if (std::optional<native_ui::Answer> answer = ParseNativeUiControl(text)) {
    // Native UI answers are tried first and are queued during the message itself.
    native_ui::QueueAnswer(std::move(*answer));
    return true;
  }
  std::optional<RemotePermissionPrompt> prompt = ParseRemoteTestControl(text);
  if (!prompt) return false;
  // Prompt ids start at 1 and count up across all browsers in the process.
  static uint64_t last_prompt_id = 0;
  const uint64_t prompt_id = ++last_prompt_id;
  PostRuntimeTask([browser, prompt_id, prompt = std::move(*prompt)] {
    cef_test::ShowPermissionPrompt(browser, prompt_id, prompt.origin, prompt.flags);
  });
  return true;
}
