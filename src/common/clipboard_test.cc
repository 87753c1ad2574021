#include "common/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>

namespace {

std::wstring ReadClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return L"<not open>";
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

TEST(ClipboardTest, CopiesUtf8TextAsUnicode) {
  ASSERT_TRUE(CopyTextToClipboard("G\xC3\xBCle \xE2\x82\xBA \xF0\x9F\x98\x80"));
  EXPECT_EQ(ReadClipboardText(), L"G\u00FCle \u20BA \U0001F600");
}

TEST(ClipboardTest, RefusedTextLeavesTheClipboardAsItWas) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  EXPECT_FALSE(CopyTextToClipboard(""));
  EXPECT_FALSE(CopyTextToClipboard("bad \xC0\xAF utf-8"));
  EXPECT_EQ(ReadClipboardText(), L"before");
}

}  // namespace
