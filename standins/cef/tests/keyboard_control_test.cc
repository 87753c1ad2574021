/*
 * Checks that cef_test::SendPreKeyEvent hands a key event to the client's keyboard handler
 * together with a Windows MSG built from it. It also checks that the handler's answer and shortcut
 * flag come back in PreKeyResult, and that with no handler the key is neither consumed nor a
 * shortcut. FakeKeyboardHandler records what it receives and answers from fields the test sets
 * between calls.
 */
#include <gtest/gtest.h>

#include <vector>

#include "handler_test_client.h"
#include "include/test/cef_test_handlers.h"

namespace {

// Records what OnPreKeyEvent saw and answers as the test says.
class FakeKeyboardHandler : public CefKeyboardHandler {
 public:
  bool OnPreKeyEvent(CefRefPtr<CefBrowser>, const CefKeyEvent& event, CefEventHandle os_event,
                     bool* is_keyboard_shortcut) override {
    seen_code = event.windows_key_code;
    seen_modifiers = event.modifiers;
    // A null os_event is recorded as an empty MSG, so a missing message fails the checks on the
    // message rather than crashing.
    seen_message = os_event ? *os_event : MSG{};
    flag_on_entry = *is_keyboard_shortcut;
    *is_keyboard_shortcut = mark_shortcut;
    return consume;
  }

  bool consume = false;
  bool mark_shortcut = false;
  int seen_code = 0;
  uint32_t seen_modifiers = 0;
  MSG seen_message{};
  // It starts true, so a false reading shows that the caller cleared the flag before the call.
  bool flag_on_entry = true;

 private:
  IMPLEMENT_REFCOUNTING(FakeKeyboardHandler);
};

// The test expects native_key_code back as the MSG's lParam, and system selects the WM_SYS form of
// the message.
CefKeyEvent Key(cef_key_event_type_t type, int code, uint32_t modifiers, bool system = false) {
  CefKeyEvent event;
  event.type = type;
  event.windows_key_code = code;
  event.character = static_cast<char16_t>(code);
  event.modifiers = modifiers;
  event.native_key_code = 0x001D0001;
  event.is_system_key = system;
  return event;
}

TEST(KeyboardControlTest, EventAndItsWindowsMessageReachTheHandler) {
  struct Case {
    CefKeyEvent event;
    UINT message;
  };
  // A raw key down maps to WM_KEYDOWN, or to WM_SYSKEYDOWN for a system key; key up maps to
  // WM_KEYUP and char to WM_CHAR. In each case wParam is the key code.
  const std::vector<Case> cases = {
      {Key(KEYEVENT_RAWKEYDOWN, 'T', EVENTFLAG_CONTROL_DOWN), WM_KEYDOWN},
      {Key(KEYEVENT_RAWKEYDOWN, VK_LEFT, EVENTFLAG_ALT_DOWN, true), WM_SYSKEYDOWN},
      {Key(KEYEVENT_KEYUP, VK_F5, 0), WM_KEYUP},
      {Key(KEYEVENT_CHAR, 'a', 0), WM_CHAR},
  };
  CefRefPtr<FakeKeyboardHandler> handler = new FakeKeyboardHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  client->keyboard = handler;
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
  for (const Case& test : cases) {
    SCOPED_TRACE(test.message);
    cef_test::SendPreKeyEvent(browser, test.event);
    EXPECT_EQ(handler->seen_code, test.event.windows_key_code);
    EXPECT_EQ(handler->seen_modifiers, test.event.modifiers);
    EXPECT_EQ(handler->seen_message.message, test.message);
    EXPECT_EQ(handler->seen_message.wParam, static_cast<WPARAM>(test.event.windows_key_code));
    EXPECT_EQ(handler->seen_message.lParam, 0x001D0001);
    EXPECT_FALSE(handler->flag_on_entry);
  }
}

TEST(KeyboardControlTest, ReturnsTheAnswerAndTheShortcutFlag) {
  CefRefPtr<FakeKeyboardHandler> handler = new FakeKeyboardHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  client->keyboard = handler;
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
  const CefKeyEvent event = Key(KEYEVENT_RAWKEYDOWN, 'L', EVENTFLAG_CONTROL_DOWN);
  // All four combinations run on one handler, so a value left over from an earlier call would show
  // up.
  for (bool consume : {false, true}) {
    for (bool shortcut : {false, true}) {
      handler->consume = consume;
      handler->mark_shortcut = shortcut;
      const cef_test::PreKeyResult result = cef_test::SendPreKeyEvent(browser, event);
      EXPECT_EQ(result.consumed, consume);
      EXPECT_EQ(result.is_keyboard_shortcut, shortcut);
    }
  }
}

TEST(KeyboardControlTest, WithoutHandlerTheKeyGoesToThePage) {
  CefRefPtr<HandlerClient> client = new HandlerClient();
  const cef_test::PreKeyResult result = cef_test::SendPreKeyEvent(
      BrowserWith(client), Key(KEYEVENT_RAWKEYDOWN, 'W', EVENTFLAG_CONTROL_DOWN));
  EXPECT_FALSE(result.consumed);
  EXPECT_FALSE(result.is_keyboard_shortcut);
}

}  // namespace
