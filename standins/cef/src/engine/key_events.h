#ifndef CEF_SRC_ENGINE_KEY_EVENTS_H_
#define CEF_SRC_ENGINE_KEY_EVENTS_H_

#include <windows.h>

#include <cstdint>
#include <optional>
#include <string>

#include "include/cef_values.h"
#include "include/internal/cef_types_input.h"

// Keys and mouse from the render-widget window to the engine: the CEF key
// event a Windows key message stands for, and the engine's input events.
namespace engine {

// The modifier keys and buttons held now (cef_event_flags_t bits).
uint32_t CurrentModifiers();

// The CEF key event of a Windows key message (WM_KEYDOWN, WM_KEYUP,
// WM_CHAR and their WM_SYS forms); nothing for another message.
std::optional<CefKeyEvent> KeyEventOf(UINT message, WPARAM wparam, LPARAM lparam,
                                      uint32_t modifiers);

// The DOM "key" and "code" of a Windows virtual key: a named key ("Enter",
// "ArrowLeft", "F5") or the character it types, and the physical key.
struct DomKey {
  std::string key;
  std::string code;
};
DomKey DomKeyOf(int windows_key_code, uint32_t modifiers, bool extended);

// The engine's key event (Input.dispatchKeyEvent) for a CEF key event.
CefRefPtr<CefDictionaryValue> EngineKeyEvent(const CefKeyEvent& event);

// The engine's modifier bits (Alt 1, Ctrl 2, Meta 4, Shift 8) of CEF's flags.
int EngineModifiers(uint32_t modifiers);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_KEY_EVENTS_H_
