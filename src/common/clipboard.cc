#include "common/clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>
#include <utility>

#include "common/string_util.h"

namespace {

// A movable global memory block, freed unless ownership passes to the system.
class ScopedGlobalMemory {
 public:
  explicit ScopedGlobalMemory(HGLOBAL memory) : memory_(memory) {}
  ~ScopedGlobalMemory() {
    if (memory_) GlobalFree(memory_);
  }
  ScopedGlobalMemory(const ScopedGlobalMemory&) = delete;
  ScopedGlobalMemory& operator=(const ScopedGlobalMemory&) = delete;

  HGLOBAL get() const { return memory_; }
  HGLOBAL release() { return std::exchange(memory_, nullptr); }

 private:
  HGLOBAL memory_;
};

// The clipboard, open for this thread while the object lives.
class ScopedClipboard {
 public:
  ScopedClipboard() : open_(OpenClipboard(nullptr) != FALSE) {}
  ~ScopedClipboard() {
    if (open_) CloseClipboard();
  }
  ScopedClipboard(const ScopedClipboard&) = delete;
  ScopedClipboard& operator=(const ScopedClipboard&) = delete;

  bool is_open() const { return open_; }

 private:
  bool open_;
};

}  // namespace

HGLOBAL MakeClipboardTextBlock(const std::wstring& text) {
  ScopedGlobalMemory block(GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t)));
  if (!block.get()) return nullptr;
  void* data = GlobalLock(block.get());
  if (!data) return nullptr;
  std::memcpy(data, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block.get());
  return block.release();
}

bool CopyTextToClipboard(std::string_view text) {
  return CopyTextToClipboard(text, &MakeClipboardTextBlock);
}

bool CopyTextToClipboard(std::string_view text, HGLOBAL (*make_block)(const std::wstring& text)) {
  const std::wstring wide = Utf8ToWide(text);
  if (wide.empty()) return false;

  // The block is made and filled before the clipboard is emptied, so that a
  // failure here leaves the user's clipboard as it was.
  ScopedGlobalMemory block(make_block(wide));
  if (!block.get()) return false;

  ScopedClipboard clipboard;
  if (!clipboard.is_open() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  block.release();  // the clipboard owns it now
  return true;
}
