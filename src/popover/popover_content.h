#ifndef TAVRIN_POPOVER_POPOVER_CONTENT_H_
#define TAVRIN_POPOVER_POPOVER_CONTENT_H_

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// One row of a list-mode native popover.
struct PopoverItem {
  std::wstring label;
  std::wstring value;
};

// What the native popover shows: in action mode a title, a detail line and an
// action button; in list mode a title, a status line, rows and a last line.
struct PopoverContent {
  bool actionMode = false;
  bool dark = false;
  bool secure = false;
  std::wstring title;
  // Action mode: the line under the title; list mode: the line under the rows.
  std::wstring detail;
  // Action mode: the button's label; list mode: the status line.
  std::wstring accentText;
  std::vector<PopoverItem> items;
};

// Appends a row; both texts are UTF-8, and one that is not well formed is
// shown empty.
void AddPopoverItem(PopoverContent& content, std::string_view label, std::string_view value);

// The longest text the popover lays out, in UTF-16 units. Page titles and
// addresses come from the web and may be megabytes long; only the start of
// a line fits anyway.
inline constexpr size_t kMaxDrawnTextUnits = 2048;

// Cuts every text of |content| to kMaxDrawnTextUnits, never inside a
// surrogate pair.
void LimitTextsForLayout(PopoverContent& content);

#endif  // TAVRIN_POPOVER_POPOVER_CONTENT_H_
