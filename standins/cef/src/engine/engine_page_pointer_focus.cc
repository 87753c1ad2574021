// The focus the engine gives a page with the pointer's input, taken back
// from a page that has not the keyboard.

#include <windows.h>

#include <memory>
#include <string>
#include <utility>

#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/runtime_tasks.h"

namespace engine {
namespace {

// How long the pointer stays still over a page before the page lets go of
// the focus its moves gave it: long enough that a moving pointer does not
// focus and blur the page with every move.
constexpr ULONGLONG kPointerRestMs = 100;

// How long after letting go of its focus a page is looked at again: on a
// busy machine the engine may miss the second of the two activations that
// come together, and the page then stays focused.
constexpr int kLookAgainMs = 200;
// How many times a page is looked at again.
constexpr int kLooks = 3;

}  // namespace

void EnginePage::OnPointerInput() {
  // The engine focuses a page with every move and wheel turn it is sent,
  // whichever page has the keyboard: a page under the pointer would show
  // its caret and focus ring while the keys go elsewhere (a tab while the
  // address is typed). On the pixel path such a page lets that focus go
  // once the pointer rests.
  if (!engine_.paints_windows() || engine_.KeyboardPage().get() == this) return;
  pointer_input_at_ = GetTickCount64();
  if (std::exchange(focus_release_posted_, true)) return;
  PostFocusRelease(kPointerRestMs);
}

void EnginePage::PostFocusRelease(ULONGLONG delay_ms) {
  std::weak_ptr<EnginePage> weak = weak_from_this();
  PostDelayedRuntimeTask(
      [weak] {
        if (std::shared_ptr<EnginePage> page = weak.lock()) page->ReleaseFocusOnceRested();
      },
      static_cast<int>(delay_ms));
}

void EnginePage::ReleaseFocusOnceRested() {
  // A move still on its way, or one waiting for it, focuses the page again
  // when it arrives: the page lets go only after the last of them.
  if (mouse_move_in_flight_) {
    PostFocusRelease(kPointerRestMs);
    return;
  }
  const ULONGLONG rested = GetTickCount64() - pointer_input_at_;
  if (rested < kPointerRestMs) {
    PostFocusRelease(kPointerRestMs - rested);
    return;
  }
  focus_release_posted_ = false;
  LetPointerFocusGo();
}

void EnginePage::LetPointerFocusGo() {
  // A page whose engine window stopped being the active one since (the
  // keyboard went to another page) has lost that focus already. Letting go
  // again would make the page with the keyboard inactive for a moment, and
  // the engine closes that page's <select> list then, as a click there may
  // just have opened it. It is only looked at later, in case the engine's
  // active window was not the one this runtime made active last (the engine
  // activates the windows it opens itself).
  if (!engine_.paints_windows()) return;
  if (blurred_since_pointer_input_) {
    LookAgainAtFocus(kLooks);
    return;
  }
  LetFocusGo(kLooks);
}

void EnginePage::LetFocusGo(int looks_left) {
  // The engine blurs a page when its window stops being the active one: the
  // page's engine window is made the active one, then the keyboard page's
  // again. The keyboard page, whose focus is emulated, sees no change. While
  // no page has the keyboard (a native popover or another program has it),
  // the page activated last is the one made active again.
  if (!engine_.paints_windows()) return;
  std::shared_ptr<EnginePage> restored = engine_.KeyboardPage();
  if (!restored) restored = engine_.ActivatedPage();
  if (!restored || restored.get() == this) return;
  Activate();
  restored->Activate();
  if (looks_left > 0) LookAgainAtFocus(looks_left - 1);
}

void EnginePage::LookAgainAtFocus(int looks_left) {
  std::weak_ptr<EnginePage> weak = weak_from_this();
  PostDelayedRuntimeTask(
      [weak, looks_left] {
        std::shared_ptr<EnginePage> page = weak.lock();
        if (!page) return;
        CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
        params->SetString("expression", "document.hasFocus()");
        params->SetBool("returnByValue", true);
        page->Send("Runtime.evaluate", params,
                   [weak, looks_left](CefRefPtr<CefDictionaryValue> result,
                                      const std::string& error) {
                     std::shared_ptr<EnginePage> again = weak.lock();
                     CefRefPtr<CefDictionaryValue> value =
                         result ? result->GetDictionary("result") : nullptr;
                     // Not a page the pointer has come back to: it lets go
                     // once it rests again.
                     if (again && error.empty() && value && value->GetBool("value") &&
                         !again->focus_release_posted_) {
                       again->LetFocusGo(looks_left);
                     }
                   });
      },
      kLookAgainMs);
}

}  // namespace engine
