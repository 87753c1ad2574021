#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_PEER_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_PEER_H_

#include "popover/toolbar_popover.h"

// Tests and benchmarks read the popover's window and drawing state.
class ToolbarPopoverTestPeer {
 public:
  static HWND Window(const ToolbarPopover& popover) { return popover.window_.Get(); }
  static const PopoverDrawState& DrawState(const ToolbarPopover& popover) { return popover.draw_; }
  static const PopoverContent& Content(const ToolbarPopover& popover) { return popover.content_; }
  static bool Animating(const ToolbarPopover& popover) { return popover.animating_; }
  static bool HookInstalled(const ToolbarPopover& popover) {
    return static_cast<bool>(popover.mouse_hook_);
  }
  static bool ServesTheHook(const ToolbarPopover& popover) {
    return ToolbarPopover::hooked_ == &popover;
  }
  // The final place of the window on the screen, in pixels.
  static RECT FinalPlace(const ToolbarPopover& popover) {
    return {popover.x_, popover.y_, popover.x_ + popover.width_, popover.y_ + popover.height_};
  }
  static const uint32_t* Pixels(const ToolbarPopover& popover) { return popover.surface_.pixels(); }
  // Presents the drawn bitmap as one frame of the opening does.
  static void PresentFrame(ToolbarPopover& popover, int alpha, int offset) {
    popover.Present(alpha, offset);
  }
  // The low-level mouse hook as the system calls it for |message| at the
  // screen point |point|.
  static LRESULT CallMouseHook(UINT message, POINT point) {
    MSLLHOOKSTRUCT event{};
    event.pt = point;
    return ToolbarPopover::MouseHookProc(HC_ACTION, message, reinterpret_cast<LPARAM>(&event));
  }
};

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_TEST_PEER_H_
