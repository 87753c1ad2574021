#include "common/clipboard.h"

#include <windows.h>

#include <cstring>
#include <string>

#include "common/string_util.h"

namespace {

// A movable global memory block, freed unless ownership passes to the system.
class ScopedGlobalMemory {
 public:
  explicit ScopedGlobalMemory(size_t bytes) : memory_(GlobalAlloc(GMEM_MOVEABLE, bytes)) {}
  ~ScopedGlobalMemory() {
    if (memory_) GlobalFree(memory_);
  }
  ScopedGlobalMemory(const ScopedGlobalMemory&) = delete;
  ScopedGlobalMemory& operator=(const ScopedGlobalMemory&) = delete;

  HGLOBAL get() const { return memory_; }
  void release() { memory_ = nullptr; }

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

bool FillBlock(HGLOBAL block, const std::wstring& text) {
  void* data = GlobalLock(block);
  if (!data) return false;
  std::memcpy(data, text.c_str(), (text.size() + 1) * sizeof(wchar_t));
  GlobalUnlock(block);
  return true;
}

}  // namespace

bool CopyTextToClipboard(std::string_view text) {
  const std::wstring wide = Utf8ToWide(text);
  if (wide.empty()) return false;

  // The block is made and filled before the clipboard is emptied, so that a
  // failure here leaves the user's clipboard as it was.
  ScopedGlobalMemory block((wide.size() + 1) * sizeof(wchar_t));
  if (!block.get() || !FillBlock(block.get(), wide)) return false;

  ScopedClipboard clipboard;
  if (!clipboard.is_open() || !EmptyClipboard()) return false;
  if (!SetClipboardData(CF_UNICODETEXT, block.get())) return false;
  block.release();  // the clipboard owns it now
  return true;
}
