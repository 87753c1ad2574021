#include "common/clipboard.h"

#include <windows.h>

#include <gtest/gtest.h>

#include <malloc.h>

#include <optional>
#include <string>
#include <string_view>
#include <thread>

#include "common/clipboard_test_support.h"
#include "common/import_patch_test_support.h"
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
  for (const bool secret : {false, true}) {
    EXPECT_FALSE(CopyTextToClipboard("after", secret, [](std::string_view) -> HGLOBAL {
      return nullptr;
    })) << secret;
    EXPECT_EQ(ReadClipboardText(), L"before") << secret;
  }
  EXPECT_FALSE(CopySecretToClipboard(""));
  EXPECT_FALSE(CopySecretToClipboard("bad \xC0\xAF utf-8"));
  EXPECT_EQ(ReadClipboardText(), L"before");
}

TEST(ClipboardTest, ASecretIsMarkedToStayOutOfHistoryCloudAndMonitors) {
  ASSERT_TRUE(CopySecretToClipboard("gizli \xC5\x9Fifre"));
  EXPECT_EQ(ReadClipboardText(), L"gizli \u015Fifre");
  for (const wchar_t* mark : kSecretClipboardMarks) {
    EXPECT_EQ(ReadClipboardDword(mark), DWORD{0}) << mark;
  }
  // Other text carries no marks, and the marks of a secret go with it.
  ASSERT_TRUE(CopyTextToClipboard("https://a.example/"));
  EXPECT_EQ(ReadClipboardText(), L"https://a.example/");
  for (const wchar_t* mark : kSecretClipboardMarks) {
    EXPECT_EQ(ReadClipboardDword(mark), std::nullopt) << mark;
  }
}

// A secret long enough that no string keeps it inside itself, as UTF-16: the
// form in which it would be left in freed memory.
constexpr char kLongSecret[] = "clipboard-secret-0123456789-abcdefghijklmnop";
constexpr wchar_t kLongSecretWide[] = L"clipboard-secret-0123456789-abcdefghijklmnop";

bool HoldsSecret(const void* data, size_t size) {
  const std::string_view bytes(static_cast<const char*>(data), size);
  const std::string_view secret(reinterpret_cast<const char*>(kLongSecretWide),
                                sizeof(kLongSecretWide) - sizeof(wchar_t));
  return bytes.find(secret) != std::string_view::npos;
}

// Every heap block and global memory block that the code frees while the
// patches live, looked at just before it goes.
int g_global_blocks_freed = 0;
int g_freed_with_secret = 0;

void __cdecl WatchingFree(void* block) {
  if (block && HoldsSecret(block, _msize(block))) ++g_freed_with_secret;
  SystemFunction<void(__cdecl*)(void*)>(L"msvcrt.dll", "free")(block);
}

HGLOBAL WINAPI WatchingGlobalFree(HGLOBAL block) {
  ++g_global_blocks_freed;
  if (const void* data = GlobalLock(block)) {
    if (HoldsSecret(data, GlobalSize(block))) ++g_freed_with_secret;
    GlobalUnlock(block);
  }
  return SystemFunction<HGLOBAL(WINAPI*)(HGLOBAL)>(L"kernel32.dll", "GlobalFree")(block);
}

BOOL WINAPI RefusingOpenClipboard(HWND) {
  SetLastError(ERROR_ACCESS_DENIED);
  return FALSE;
}
HANDLE WINAPI RefusingSetClipboardData(UINT, HANDLE) {
  SetLastError(ERROR_NOT_ENOUGH_MEMORY);
  return nullptr;
}

TEST(ClipboardTest, NoCopyOfASecretIsFreedBeforeItIsWiped) {
  struct Case {
    const char* name;
    const char* function;  // a user32 call made to fail, or none
    const void* replacement;
    bool copied;
  };
  const Case cases[] = {
      {"copied", nullptr, nullptr, true},
      {"clipboard not opened", "OpenClipboard",
       reinterpret_cast<const void*>(&RefusingOpenClipboard), false},
      {"data refused", "SetClipboardData", reinterpret_cast<const void*>(&RefusingSetClipboardData),
       false},
  };
  for (const Case& c : cases) {
    g_global_blocks_freed = 0;
    g_freed_with_secret = 0;
    bool copied = false;
    {
      ImportPatch heap("msvcrt.dll", "free", reinterpret_cast<const void*>(&WatchingFree));
      ImportPatch global("kernel32.dll", "GlobalFree",
                         reinterpret_cast<const void*>(&WatchingGlobalFree));
      std::optional<ImportPatch> failing;
      if (c.function) {
        failing.emplace("user32.dll", c.function, c.replacement);
        ASSERT_TRUE(failing->patched()) << c.name;
      }
      ASSERT_TRUE(heap.patched() && global.patched());
      copied = CopySecretToClipboard(kLongSecret);
    }
    EXPECT_EQ(copied, c.copied) << c.name;
    EXPECT_EQ(g_freed_with_secret, 0) << c.name;
    // Refused, the text's block and the marks' blocks are freed here.
    EXPECT_EQ(g_global_blocks_freed, c.copied ? 0 : 4) << c.name;
    if (c.copied) {
      EXPECT_EQ(ReadClipboardText(), kLongSecretWide);
    }
  }
}

// A window of another thread that opens the clipboard and holds it until it
// is told to let go.
class ClipboardHolder {
 public:
  ClipboardHolder() : thread_([this] { Hold(); }) { WaitForSingleObject(held_.Get(), 10000); }
  ~ClipboardHolder() {
    LetGo();
    thread_.join();
  }
  ClipboardHolder(const ClipboardHolder&) = delete;
  ClipboardHolder& operator=(const ClipboardHolder&) = delete;

  bool holds() const { return holds_; }

  // Returns once the clipboard is let go of.
  void LetGo() {
    SetEvent(release_.Get());
    WaitForSingleObject(released_.Get(), 10000);
  }

 private:
  void Hold() {
    HWND window =
        CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr, nullptr);
    holds_ = window && OpenClipboard(window);
    SetEvent(held_.Get());
    WaitForSingleObject(release_.Get(), 10000);
    if (holds_) CloseClipboard();
    SetEvent(released_.Get());
    if (window) DestroyWindow(window);
  }

  const ScopedHandle held_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const ScopedHandle release_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  const ScopedHandle released_{CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  bool holds_ = false;
  std::thread thread_;
};

TEST(ClipboardTest, ClipboardHeldByAnotherWindowIsLeftAlone) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  bool copied = false;
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holds());
    copied = CopyTextToClipboard("after");
  }
  EXPECT_FALSE(copied);
  EXPECT_EQ(ReadClipboardText(), L"before");
}

// Clipboard monitors and the system's clipboard manager open the clipboard
// for a moment after each change. Here the holder lets go as soon as the
// copy has found the clipboard open.
ClipboardHolder* g_holder = nullptr;
int g_refusals = 0;

BOOL WINAPI OpenClipboardThenLetTheHolderGo(HWND owner) {
  const BOOL opened = SystemFunction<BOOL(WINAPI*)(HWND)>(L"user32.dll", "OpenClipboard")(owner);
  if (!opened) {
    ++g_refusals;
    g_holder->LetGo();
  }
  return opened;
}

TEST(ClipboardTest, ClipboardHeldForAMomentIsWaitedFor) {
  ASSERT_TRUE(CopyTextToClipboard("before"));
  bool copied = false;
  {
    ClipboardHolder holder;
    ASSERT_TRUE(holder.holds());
    g_holder = &holder;
    ImportPatch patch("user32.dll", "OpenClipboard",
                      reinterpret_cast<const void*>(&OpenClipboardThenLetTheHolderGo));
    ASSERT_TRUE(patch.patched());
    copied = CopyTextToClipboard("after");
  }
  EXPECT_EQ(g_refusals, 1);
  EXPECT_TRUE(copied);
  EXPECT_EQ(ReadClipboardText(), L"after");
}

}  // namespace
