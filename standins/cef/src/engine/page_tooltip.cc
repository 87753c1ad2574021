/*
 * Shows a page's tooltip text through one native tooltip window tied to a widget. SetText reuses
 * that window while the widget stays the same, and rebuilds it through Attach when the widget
 * changes.
 */
#include "src/engine/page_tooltip.h"

#include <commctrl.h>

namespace engine {
namespace {

// Long titles wrap, as the engine's tooltips do.
constexpr int kMaxTooltipWidth = 400;

TTTOOLINFOW ToolOf(HWND widget, std::wstring* text) {
  TTTOOLINFOW tool{};
  tool.cbSize = sizeof(tool);
  tool.uFlags = TTF_IDISHWND | TTF_SUBCLASS;
  tool.hwnd = widget;
  tool.uId = reinterpret_cast<UINT_PTR>(widget);
  // The tool points into text_, so text_ has to be set before the tool is sent.
  tool.lpszText = text->data();
  return tool;
}

}  // namespace

void PageTooltip::SetText(HWND widget, const std::wstring& text) {
  // When the widget and text are unchanged, the tip that is showing is not popped.
  if (!widget || (widget == widget_ && text == text_)) return;
  text_ = text;
  if (widget != widget_ && !Attach(widget)) return;
  TTTOOLINFOW tool = ToolOf(widget_, &text_);
  // Hides the tip that is showing before its text changes.
  SendMessageW(window_.get(), TTM_POP, 0, 0);
  SendMessageW(window_.get(), TTM_UPDATETIPTEXTW, 0, reinterpret_cast<LPARAM>(&tool));
}

bool PageTooltip::Attach(HWND widget) {
  // Common controls are registered once per process; if that fails, every Attach fails.
  static const bool registered = [] {
    INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_BAR_CLASSES};
    return InitCommonControlsEx(&controls) != FALSE;
  }();
  // The old widget and window are dropped first, so a failed attach leaves neither behind.
  widget_ = nullptr;
  window_.reset();
  if (!registered) return false;
  window_.reset(CreateWindowExW(WS_EX_TOPMOST | WS_EX_TOOLWINDOW, TOOLTIPS_CLASSW, nullptr,
                                WS_POPUP | TTS_NOPREFIX | TTS_ALWAYSTIP, CW_USEDEFAULT,
                                CW_USEDEFAULT, CW_USEDEFAULT, CW_USEDEFAULT, nullptr, nullptr,
                                nullptr, nullptr));
  if (!window_) return false;
  TTTOOLINFOW tool = ToolOf(widget, &text_);
  if (!SendMessageW(window_.get(), TTM_ADDTOOLW, 0, reinterpret_cast<LPARAM>(&tool))) {
    window_.reset();
    return false;
  }
  SendMessageW(window_.get(), TTM_SETMAXTIPWIDTH, 0, kMaxTooltipWidth);
  widget_ = widget;
  return true;
}

}  // namespace engine
