/*
 * Moves wide text to and from the Windows clipboard as CF_UNICODETEXT. Two scope classes pair each
 * acquire with its release: one keeps the clipboard open and the other keeps a global memory block
 * locked. UniqueGlobal frees a block unless it is released. Writing copies the text into a new
 * moveable block before the clipboard is opened, so the clipboard is held only while it is emptied
 * and the block is handed over.
 */
#include "src/clipboard_text.h"

#include <cstring>

#include "src/win_handles.h"

namespace {

// Adapts GlobalFree, which returns NULL on success, to a BOOL that is TRUE on success, so it can
// serve as the UniqueHandle deleter.
BOOL WINAPI FreeGlobal(HGLOBAL memory) { return GlobalFree(memory) == nullptr; }
using UniqueGlobal = UniqueHandle<HGLOBAL, FreeGlobal>;

// The clipboard, open for as long as this lives.
class OpenClipboardScope {
 public:
  explicit OpenClipboardScope(HWND owner) : open_(OpenClipboard(owner) != FALSE) {}
  ~OpenClipboardScope() {
    if (open_) CloseClipboard();
  }
  OpenClipboardScope(const OpenClipboardScope&) = delete;
  OpenClipboardScope& operator=(const OpenClipboardScope&) = delete;
  bool open() const { return open_; }

 private:
  bool open_;
};

// A global memory block's bytes, locked for as long as this lives.
class LockedGlobal {
 public:
  explicit LockedGlobal(HGLOBAL memory) : memory_(memory), bytes_(GlobalLock(memory)) {}
  ~LockedGlobal() {
    if (bytes_) GlobalUnlock(memory_);
  }
  LockedGlobal(const LockedGlobal&) = delete;
  LockedGlobal& operator=(const LockedGlobal&) = delete;
  void* bytes() const { return bytes_; }

 private:
  HGLOBAL memory_;
  void* bytes_;
};

}  // namespace

bool PutTextOnClipboard(HWND owner, const std::wstring& text) {
  // The count includes the terminating null. With a two-byte wchar_t, three characters take (3 +
  // 1) * 2 = 8 bytes, and memcpy copies that null too.
  const size_t size = (text.size() + 1) * sizeof(wchar_t);
  UniqueGlobal memory(GlobalAlloc(GMEM_MOVEABLE, size));
  if (!memory) return false;
  {
    // The inner block ends the lock before the clipboard is opened and the block is handed over.
    LockedGlobal locked(memory.get());
    if (!locked.bytes()) return false;
    std::memcpy(locked.bytes(), text.c_str(), size);
  }
  OpenClipboardScope clipboard(owner);
  if (!clipboard.open() || !EmptyClipboard()) return false;
  // If this fails, UniqueGlobal still holds the block and frees it on return, and the scope closes
  // the clipboard.
  if (!SetClipboardData(CF_UNICODETEXT, memory.get())) return false;
  (void)memory.release();  // the clipboard owns it now
  return true;
}

bool EmptyTheClipboard(HWND owner) {
  OpenClipboardScope clipboard(owner);
  return clipboard.open() && EmptyClipboard();
}

std::optional<std::wstring> TextOnClipboard() {
  // Reading needs no owner window.
  OpenClipboardScope clipboard(nullptr);
  if (!clipboard.open()) return std::nullopt;
  HANDLE data = GetClipboardData(CF_UNICODETEXT);
  if (!data) return std::nullopt;
  LockedGlobal locked(data);
  if (!locked.bytes()) return std::nullopt;
  // The text is read up to its first null and copied into the result before the lock and the
  // clipboard are released.
  return std::wstring(static_cast<const wchar_t*>(locked.bytes()));
}
