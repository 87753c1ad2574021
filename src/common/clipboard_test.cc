#include "common/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <string>
#include <thread>

#include "common/clipboard_test_support.h"
#include "common/scoped_handle.h"

namespace {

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

TEST(ClipboardTest, TextThatCannotBeMadeReadyLeavesTheClipboardAsItWas) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  EXPECT_FALSE(
      CopyTextToClipboard("after", [](const std::wstring&) -> HGLOBAL { return nullptr; }));
  EXPECT_EQ(ReadClipboardText(), L"before");
}

TEST(ClipboardTest, ClipboardHeldByAnotherWindowIsLeftAlone) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  // Another thread's window holds the clipboard open until told to let go.
  const ScopedHandle held(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const ScopedHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(held && release);
  bool holder_opened = false;
  std::thread holder([&] {
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    holder_opened = window && OpenClipboard(window);
    SetEvent(held.Get());
    WaitForSingleObject(release.Get(), 10000);
    if (holder_opened) CloseClipboard();
    if (window) DestroyWindow(window);
  });
  WaitForSingleObject(held.Get(), 10000);
  const bool copied = CopyTextToClipboard("after");
  SetEvent(release.Get());
  holder.join();
  ASSERT_TRUE(holder_opened);
  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadClipboardText(), L"before");
}

}  // namespace
