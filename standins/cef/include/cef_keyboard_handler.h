#ifndef CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
#define CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/internal/cef_types_input.h"

// Keyboard events of a browser. UI thread.
class CefKeyboardHandler : public virtual CefBaseRefCounted {
 public:
  // Before the page sees |event|. True consumes it. A handler that would
  // act on the key only when the page leaves it alone sets
  // |is_keyboard_shortcut| and answers false.
  virtual bool OnPreKeyEvent(CefRefPtr<CefBrowser> /*browser*/, const CefKeyEvent& /*event*/,
                             CefEventHandle /*os_event*/, bool* /*is_keyboard_shortcut*/) {
    return false;
  }
  // After the page has left |event| unhandled. True consumes it.
  virtual bool OnKeyEvent(CefRefPtr<CefBrowser> /*browser*/, const CefKeyEvent& /*event*/,
                          CefEventHandle /*os_event*/) {
    return false;
  }
};

#endif  // CEF_INCLUDE_CEF_KEYBOARD_HANDLER_H_
