#include "popover/popover_content.h"

#include "common/string_util.h"

namespace {

bool IsHighSurrogate(wchar_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }

void LimitForLayout(std::wstring& text) {
  if (text.size() <= kMaxDrawnTextUnits) return;
  size_t length = kMaxDrawnTextUnits;
  if (IsHighSurrogate(text[length - 1])) --length;
  text.resize(length);
}

}  // namespace

void AddPopoverItem(PopoverContent& content, std::string_view label, std::string_view value) {
  content.items.push_back({Utf8ToWide(label), Utf8ToWide(value)});
}

void LimitTextsForLayout(PopoverContent& content) {
  LimitForLayout(content.title);
  LimitForLayout(content.detail);
  LimitForLayout(content.accentText);
  for (PopoverItem& item : content.items) {
    LimitForLayout(item.label);
    LimitForLayout(item.value);
  }
}
