// The native popover's drawing into its bitmap.

#include "popover/toolbar_popover.h"

void ToolbarPopover::Render() {
  draw_.dpi = dpi_;
  RenderPopover(surface_.pixels(), surface_.width(), surface_.height(), content_, draw_);
}

void ToolbarPopover::RedrawAndPresent() {
  Render();
  Present(255, 0);
}
