#include "common/clipboard.h"

#include <windows.h>

#include <climits>
#include <utility>
#include <vector>

namespace {

// A movable global memory block, freed unless ownership passes to the
// system. It may hold a secret, so it is zero-filled before it is freed.
class ScopedGlobalMemory {
 public:
  explicit ScopedGlobalMemory(HGLOBAL memory) : memory_(memory) {}
  ScopedGlobalMemory(ScopedGlobalMemory&& other) noexcept
      : memory_(std::exchange(other.memory_, nullptr)) {}
  ScopedGlobalMemory& operator=(ScopedGlobalMemory&&) = delete;
  ScopedGlobalMemory(const ScopedGlobalMemory&) = delete;
  ScopedGlobalMemory& operator=(const ScopedGlobalMemory&) = delete;
  ~ScopedGlobalMemory() {
    if (!memory_) return;
    if (void* data = GlobalLock(memory_)) {
      SecureZeroMemory(data, GlobalSize(memory_));
      GlobalUnlock(memory_);
    }
    GlobalFree(memory_);
  }

  HGLOBAL get() const { return memory_; }
  HGLOBAL release() { return std::exchange(memory_, nullptr); }

 private:
  HGLOBAL memory_;
};

// How often, and how far apart, the clipboard is tried while another window
// has it open. Clipboard monitors and the system's clipboard manager (Wine's
// hands every change to the other programs of the X display) open it for a
// moment right after each change, so a copy that follows another one may
// find it open; a window that holds it for longer than this is let be.
constexpr int kClipboardOpenAttempts = 20;
constexpr DWORD kClipboardOpenPauseMs = 5;

bool OpenClipboardWhenFree() {
  for (int attempt = 1;; ++attempt) {
    if (OpenClipboard(nullptr)) return true;
    if (attempt == kClipboardOpenAttempts) return false;
    Sleep(kClipboardOpenPauseMs);
  }
}

// The clipboard, open for this thread while the object lives.
class ScopedClipboard {
 public:
  ScopedClipboard() : open_(OpenClipboardWhenFree()) {}
  ~ScopedClipboard() {
    if (open_) CloseClipboard();
  }
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;

  bool is_open() const { return open_; }

 private:
  bool open_;
};

// Windows reads these registered formats beside a secret: the first tells
// clipboard monitors to skip the content, the other two, each a DWORD 0,
// keep it out of the clipboard history and the cloud clipboard.
constexpr const wchar_t* kSecretMarkFormats[] = {
    L"ExcludeClipboardContentFromMonitorProcessing",
    L"CanIncludeInClipboardHistory",
    L"CanUploadToCloudClipboard",
};

HGLOBAL MakeZeroDwordBlock() {
  // GMEM_ZEROINIT: the block holds the DWORD 0.
  return GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DWORD));
}

struct ClipboardEntry {
  UINT format;
  ScopedGlobalMemory block;
};

}  // namespace

HGLOBAL MakeClipboardTextBlock(std::string_view utf8) {
  if (utf8.empty() || utf8.size() > INT_MAX) return nullptr;
  const int size = static_cast<int>(utf8.size());
  const int length =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, nullptr, 0);
  if (length <= 0) return nullptr;
  ScopedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT,
                                       (static_cast<size_t>(length) + 1) * sizeof(wchar_t)));
  if (!block.get()) return nullptr;
  auto* text = static_cast<wchar_t*>(GlobalLock(block.get()));
  if (!text) return nullptr;
  const int converted =
      MultiByteToWideChar(CP_UTF8, MB_ERR_INVALID_CHARS, utf8.data(), size, text, length);
  GlobalUnlock(block.get());
  // The terminating zero is the block's last, zero-initialised character.
  return converted == length ? block.release() : nullptr;
}

bool CopyTextToClipboard(std::string_view text) {
  return CopyTextToClipboard(text, /*secret=*/false, &MakeClipboardTextBlock);
}

bool CopySecretToClipboard(std::string_view secret) {
  return CopyTextToClipboard(secret, /*secret=*/true, &MakeClipboardTextBlock);
}

bool CopyTextToClipboard(std::string_view text, bool secret,
                         HGLOBAL (*make_block)(std::string_view utf8)) {
  // Every block is made and filled before the clipboard is emptied, so that
  // a failure here leaves the user's clipboard as it was.
  std::vector<ClipboardEntry> entries;
  if (secret) {
    for (const wchar_t* name : kSecretMarkFormats) {
      const UINT format = RegisterClipboardFormatW(name);
      ScopedGlobalMemory block(MakeZeroDwordBlock());
      if (format == 0 || !block.get()) return false;
      entries.push_back({format, std::move(block)});
    }
  }
  // The text comes last: it goes on only once every mark has been taken.
  ScopedGlobalMemory text_block(make_block(text));
  if (!text_block.get()) return false;
  entries.push_back({CF_UNICODETEXT, std::move(text_block)});

  ScopedClipboard clipboard;
  if (!clipboard.is_open() || !EmptyClipboard()) return false;
  for (ClipboardEntry& entry : entries) {
    if (!SetClipboardData(entry.format, entry.block.get())) return false;
    entry.block.release();  // the clipboard owns it now
  }
  return true;
}
