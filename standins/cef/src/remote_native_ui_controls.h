#ifndef CEF_SRC_REMOTE_NATIVE_UI_CONTROLS_H_
#define CEF_SRC_REMOTE_NATIVE_UI_CONTROLS_H_

#include <optional>
#include <string_view>

#include "src/native_ui_answers.h"

// The remote test controls (remote_test_controls.h) that answer the next
// native UI of the runtime, as cef_test's AnswerNext... do in process:
//   "answer-menu ID"                 the item ID, or 0 to dismiss
//   "answer-message-box ok|cancel"
//   "answer-input-box ok TEXT" or "answer-input-box cancel"
//   "answer-file-dialog" followed by one path per line ("\n"); none cancels
// The answer a control's text (UTF-8) names; nothing for any other text.
std::optional<native_ui::Answer> ParseNativeUiControl(std::string_view text);

#endif  // CEF_SRC_REMOTE_NATIVE_UI_CONTROLS_H_
