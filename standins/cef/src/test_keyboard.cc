/*
 * Passes a test key event to the client keyboard handler's OnPreKeyEvent, together with a Windows
 * message rebuilt from the event; without a handler the default PreKeyResult comes back.
 */
#include <windows.h>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "src/test_handlers_state.h"

namespace {

// The Windows message a key event came from.
MSG MessageFor(const CefKeyEvent& event) {
  // The window, time and point stay zero; only the message, wParam and lParam are set.
  MSG message{};
  const bool system = event.is_system_key != 0;
  switch (event.type) {
    // Raw and cooked key-downs give the same message. A system key picks the SYS variant, for
    // example WM_SYSKEYDOWN.
    case KEYEVENT_RAWKEYDOWN:
    case KEYEVENT_KEYDOWN:
      message.message = system ? WM_SYSKEYDOWN : WM_KEYDOWN;
      message.wParam = static_cast<WPARAM>(event.windows_key_code);
      break;
    case KEYEVENT_KEYUP:
      message.message = system ? WM_SYSKEYUP : WM_KEYUP;
      message.wParam = static_cast<WPARAM>(event.windows_key_code);
      break;
    case KEYEVENT_CHAR:
      message.message = system ? WM_SYSCHAR : WM_CHAR;
      // Character events carry the character; the other events carry the Windows key code.
      message.wParam = static_cast<WPARAM>(event.character);
      break;
  }
  message.lParam = static_cast<LPARAM>(event.native_key_code);
  return message;
}

}  // namespace

namespace cef_test {

PreKeyResult SendPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event) {
  PreKeyResult result;
  CefRefPtr<CefClient> client = cef_internal::ClientOf(browser);
  CefRefPtr<CefKeyboardHandler> handler = client ? client->GetKeyboardHandler() : nullptr;
  if (!handler) return result;
  MSG message = MessageFor(event);
  // The handler writes is_keyboard_shortcut through the pointer, and its return value becomes
  // consumed.
  result.consumed = handler->OnPreKeyEvent(browser, event, &message, &result.is_keyboard_shortcut);
  return result;
}

}  // namespace cef_test
