#ifndef CEF_SRC_ENGINE_PAGE_TOOLTIP_H_
#define CEF_SRC_ENGINE_PAGE_TOOLTIP_H_

#include <windows.h>

#include <string>

#include "src/win_handles.h"

namespace engine {

// The tooltip of a page's render widget: the title of what the pointer rests
// on, shown by the system's tooltip control as a desktop browser shows it
// (after the pointer has rested, gone with a click or when the pointer
// leaves). The control's window has no owner: it lives as long as this.
class PageTooltip {
 public:
  // The text shown once the pointer rests over |widget|; an empty text
  // shows none. A tooltip on screen goes when the text changes.
  void SetText(HWND widget, const std::wstring& text);

 private:
  bool Attach(HWND widget);

  UniqueWindow window_;
  HWND widget_ = nullptr;
  std::wstring text_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PAGE_TOOLTIP_H_
