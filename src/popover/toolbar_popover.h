#ifndef TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
#define TAVRIN_POPOVER_TOOLBAR_POPOVER_H_

#include <windows.h>

#include <cstdint>
#include <functional>

#include "popover/gdiplus_owners.h"
#include "popover/popover_content.h"
#include "popover/popover_render.h"
#include "popover/popover_surface.h"
#include "popover/scoped_gdi.h"

class ToolbarPopoverTestPeer;

// The native layered popover window below the toolbar: a borderless,
// topmost window owned by the main window that never takes the activation,
// drawn into a premultiplied bitmap and composited with per-pixel alpha. It
// reports dismissal (0) and its action button (1) to its owner, which alone
// decides to hide it. The client owns at most one and hides it when closing
// begins and when the main window goes. UI thread only: its window, timers
// and mouse hook all run on the thread that shows it.
//
// The window and its life span are in toolbar_popover.cc, its input in
// toolbar_popover_input.cc, its drawing in toolbar_popover_render.cc.
class ToolbarPopover {
 public:
  // Called with 0 (dismissed) or 1 (the action button).
  using ResultCallback = std::function<void(int code)>;

  // Starts GDI+; the window is made by the first Show.
  ToolbarPopover();
  ~ToolbarPopover();
  ToolbarPopover(const ToolbarPopover&) = delete;
  ToolbarPopover& operator=(const ToolbarPopover&) = delete;

  // Shows |content| at |x|, |y|, |width| x |height| DIP in the client area of
  // |owner|, opening with a fade and a short slide. While shown, a further
  // call replaces the content and the callback and opens again. False, with
  // nothing shown and both dropped, when it cannot be shown.
  bool Show(HWND owner, int x, int y, int width, int height, PopoverContent content,
            ResultCallback on_result);
  // Hides the window at once and drops the callback; harmless when nothing
  // is shown.
  void Hide();
  // Whether the window is shown.
  bool IsVisible() const;

 private:
  friend class ToolbarPopoverTestPeer;

  // Window (toolbar_popover.cc).
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  bool CreatePopoverWindow(HWND owner);
  // Shows the drawn bitmap with |alpha| at the final place, |offset| pixels
  // higher.
  void Present(int alpha, int offset);
  void StepOpenAnimation();
  void StopTimers();
  void DropHook();

  // Input (toolbar_popover_input.cc).
  LRESULT HandleMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  static LRESULT CALLBACK MouseHookProc(int code, WPARAM wparam, LPARAM lparam);
  bool IsOnCard(POINT client_point) const;
  void UpdateHover(POINT client_point);
  void ScrollByWheel(int wheel_delta);
  // Runs the callback, if any, through a copy: the owner's answer is to hide
  // the popover, which drops the callback while it runs.
  void Report(int code);

  // Drawing (toolbar_popover_render.cc): the content into the bitmap, at the
  // current size, DPI, scroll offset and hover.
  void Render();
  void RedrawAndPresent();

  // Destroyed last to first: the hook and the window go before the bitmap,
  // and every GDI+ object before GDI+ shuts down.
  ScopedGdiplus gdiplus_;
  PopoverSurface surface_;
  int dpi_ = 96;
  int width_ = 0;
  int height_ = 0;
  int x_ = 0;
  int y_ = 0;
  PopoverDrawState draw_;
  uint64_t animation_start_ = 0;
  bool animating_ = false;
  bool tracking_leave_ = false;
  bool ignore_deactivation_ = false;
  PopoverContent content_;
  ResultCallback on_result_;
  ScopedWindow window_;
  ScopedHook mouse_hook_;

  // The popover that the low-level mouse hook serves: set by Show, cleared by
  // Hide and the destructor of that popover.
  static ToolbarPopover* hooked_;
};

#endif  // TAVRIN_POPOVER_TOOLBAR_POPOVER_H_
