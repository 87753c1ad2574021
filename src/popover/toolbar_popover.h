#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_H_

// The native layered popover window below the toolbar. The client owns at
// most one and hides it when closing begins and when the main window goes.
class ToolbarPopover {
 public:
  ToolbarPopover() = default;
  ToolbarPopover(const ToolbarPopover&) = delete;
  ToolbarPopover& operator=(const ToolbarPopover&) = delete;

  // Hides the window at once. Its window and drawing come with the popover
  // itself; until then there is nothing to hide.
  void Hide() {}
  // Whether the window is shown; there is no window before the popover's own.
  bool IsVisible() const { return false; }
};

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
