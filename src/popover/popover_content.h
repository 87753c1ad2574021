#ifndef TAVRIN_POPOVER_POPOVER_CONTENT_H_
#define TAVRIN_POPOVER_POPOVER_CONTENT_H_

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

// One row of a list-mode native popover.
struct PopoverItem {
  std::wstring label;
  std::wstring value;
  // The first units of |value| whose end stays in sight when the value is
  // too long for its line (a host); 0 when it is cut at its end.
  size_t endKept = 0;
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
  // As PopoverItem::endKept, for |detail| (an address, up to its host's end).
  size_t detailEndKept = 0;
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

// Readies every text of |content| for drawing: direction controls become
// U+FFFD, so that a text shows in the order it is stored, and each text is
// cut to kMaxDrawnTextUnits, never inside a surrogate pair.
void PrepareTextsForLayout(PopoverContent& content);

// |text| as it is drawn in a line where |fits| says what fits: whole when it
// fits; else cut at its end and ended by "…", with its first |end_kept|
// units whole; and when not even those fit, "…" followed by as much of their
// end as fits, the rest dropped. So a host, however long, shows its end,
// where its registrable domain is. A surrogate pair is never split.
std::wstring ElideKeepingEnd(std::wstring_view text, size_t end_kept,
                             const std::function<bool(std::wstring_view)>& fits);

#endif  // TAVRIN_POPOVER_POPOVER_CONTENT_H_
