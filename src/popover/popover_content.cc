/*
 * Converts popover rows from UTF-8, readies each text for drawing, and shortens a text to fit a
 * line while keeping the end of a chosen start in sight. ElideKeepingEnd asks the caller's fits
 * predicate and uses GreatestFitting's binary search to find the longest start, or failing that
 * the longest end, that fits. Each cut moves to avoid splitting a surrogate pair.
 */
#include "popover/popover_content.h"

#include <algorithm>

#include "common/bidi_controls.h"
#include "common/string_util.h"
#include "common/text_cut.h"

namespace {

constexpr wchar_t kEllipsis[] = L"\u2026";

void PrepareForLayout(std::wstring& text) {
  // Controls are replaced before the cut, so the cut applies to the text as it will be drawn.
  text = ReplaceBidiControls(text);
  CutUtf16(text, kMaxDrawnTextUnits);
}

bool IsLowSurrogate(wchar_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

// The greatest n in [low, high] for which |fits_at|(n) holds, given that it
// holds at |low| and that it holds for every n below one for which it does.
size_t GreatestFitting(size_t low, size_t high, const std::function<bool(size_t)>& fits_at) {
  while (low < high) {
    // The middle rounds up, so low = middle always advances: with low 4 and high 5 the middle is
    // 5, not 4, and the loop cannot stall.
    const size_t middle = low + (high - low + 1) / 2;
    if (fits_at(middle)) {
      low = middle;
    } else {
      high = middle - 1;
    }
  }
  return low;
}

}  // namespace

void AddPopoverItem(PopoverContent& content, std::string_view label, std::string_view value) {
  content.items.push_back({Utf8ToWide(label), Utf8ToWide(value)});
}

void PrepareTextsForLayout(PopoverContent& content) {
  PrepareForLayout(content.title);
  PrepareForLayout(content.detail);
  PrepareForLayout(content.accentText);
  for (PopoverItem& item : content.items) {
    PrepareForLayout(item.label);
    PrepareForLayout(item.value);
  }
}

std::wstring ElideKeepingEnd(std::wstring_view text, size_t end_kept,
                             const std::function<bool(std::wstring_view)>& fits) {
  if (fits(text)) return std::wstring(text);
  end_kept = std::min(end_kept, text.size());
  const auto start = [&](size_t units) {
    // A cut before a low surrogate backs off one unit: for ab, a two-unit character, then cd, a
    // cut at 3 moves to 2 and gives ab followed by the ellipsis.
    if (units > 0 && units < text.size() && IsLowSurrogate(text[units])) --units;
    return std::wstring(text.substr(0, units)) + kEllipsis;
  };
  if (end_kept < text.size() && fits(start(end_kept))) {
    const size_t units =
        GreatestFitting(end_kept, text.size() - 1, [&](size_t n) { return fits(start(n)); });
    return start(units);
  }
  // The fewest units dropped from the kept start's beginning.
  const std::wstring_view kept = text.substr(0, end_kept);
  const auto end = [&](size_t dropped) {
    if (dropped < kept.size() && IsLowSurrogate(kept[dropped])) ++dropped;
    return kEllipsis + std::wstring(kept.substr(dropped));
  };
  // The lone ellipsis at 0 is taken as fitting without being checked.
  const size_t shown =
      GreatestFitting(0, kept.size(), [&](size_t n) { return fits(end(kept.size() - n)); });
  return end(kept.size() - shown);
}
