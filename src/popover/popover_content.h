#ifndef TAVRIN_POPOVER_POPOVER_CONTENT_H_
#define TAVRIN_POPOVER_POPOVER_CONTENT_H_

#include <string>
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

#endif  // TAVRIN_POPOVER_POPOVER_CONTENT_H_
