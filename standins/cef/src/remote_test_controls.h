#ifndef CEF_SRC_REMOTE_TEST_CONTROLS_H_
#define CEF_SRC_REMOTE_TEST_CONTROLS_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "include/cef_browser.h"

// Test controls that another process sends to a browser's render widget,
// for end-to-end checks that drive a whole browser process as a user does
// and need what no page can bring about yet: the engine decides permission
// prompts itself and never asks the handler. They are taken only when the
// process was started with the switch below, which only such checks give;
// otherwise the message is left to the window as any other.

// The switch that lets the render widgets take the controls.
inline constexpr char kRemoteTestControlsSwitch[] = "runtime-test-controls";
// The dwData of the WM_COPYDATA message that carries a control: "TSTC".
inline constexpr ULONG_PTR kRemoteTestControlTag = 0x54535443;

// "permission-prompt ORIGIN FLAGS": the page asks for the permissions
// FLAGS (decimal, cef_permission_request_types_t bits) as ORIGIN.
struct RemotePermissionPrompt {
  std::string origin;
  uint32_t flags = 0;
};

// The control a message's text (UTF-8) names; nothing for any other text.
std::optional<RemotePermissionPrompt> ParseRemoteTestControl(std::string_view text);

// Takes a WM_COPYDATA message sent to |browser|'s render widget: true when
// controls are allowed and the message carries one. The prompt goes to the
// client's permission handler as cef_test::ShowPermissionPrompt gives it, in
// a task of its own: the handler may show a modal box, which must not hold
// the sender, who waits for the message's answer.
bool TakeRemoteTestControl(CefRefPtr<CefBrowser> browser, const COPYDATASTRUCT& message);

#endif  // CEF_SRC_REMOTE_TEST_CONTROLS_H_
