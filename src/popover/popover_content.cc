#include "popover/popover_content.h"

#include "common/string_util.h"
#include "common/text_cut.h"

namespace {

void LimitForLayout(std::wstring& text) { CutUtf16(text, kMaxDrawnTextUnits); }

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
