#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_H_

#include <windows.h>

#include <functional>

#include "popover/popover_content.h"

// The native layered popover window below the toolbar. The client owns at
// most one and hides it when closing begins and when the main window goes.
class ToolbarPopover {
 public:
  // Called with 0 (dismissed) or 1 (the action button).
  using ResultCallback = std::function<void(int code)>;

  ToolbarPopover() = default;
  ToolbarPopover(const ToolbarPopover&) = delete;
  ToolbarPopover& operator=(const ToolbarPopover&) = delete;

  // Shows |content| at |x|, |y|, |width| x |height| DIP in the client area of
  // |owner|. The window and its drawing come with the popover itself; until
  // then nothing is shown and the answer is false.
  bool Show(HWND /*owner*/, int /*x*/, int /*y*/, int /*width*/, int /*height*/,
            PopoverContent /*content*/, ResultCallback /*on_result*/) {
    return false;
  }
  // Hides the window at once; harmless when nothing is shown.
  void Hide() {}
  // Whether the window is shown.
  bool IsVisible() const { return false; }
};

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
