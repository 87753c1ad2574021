#ifndef CEF_SRC_WIN_HANDLES_H_
#define CEF_SRC_WIN_HANDLES_H_

#include <windows.h>

#include <utility>

// Owns one Win32 handle and frees it with |Free| unless it was given up.
template <class Handle, BOOL(WINAPI* Free)(Handle)>
class UniqueHandle {
 public:
  UniqueHandle() = default;
  explicit UniqueHandle(Handle handle) : handle_(handle) {}
  UniqueHandle(UniqueHandle&& other) noexcept : handle_(other.release()) {}
  UniqueHandle& operator=(UniqueHandle&& other) noexcept {
    reset(other.release());
    return *this;
  }
  UniqueHandle(const UniqueHandle&) = delete;
  UniqueHandle& operator=(const UniqueHandle&) = delete;
  ~UniqueHandle() { reset(); }

  Handle get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  // Gives the handle up without freeing it.
  [[nodiscard]] Handle release() { return std::exchange(handle_, nullptr); }
  void reset(Handle handle = nullptr) {
    if (handle_) Free(handle_);
    handle_ = handle;
  }

 private:
  Handle handle_ = nullptr;
};

inline BOOL WINAPI DeleteBitmap(HBITMAP bitmap) { return DeleteObject(bitmap); }
inline BOOL WINAPI DeleteRegion(HRGN region) { return DeleteObject(region); }

using UniqueIcon = UniqueHandle<HICON, DestroyIcon>;
using UniqueBitmap = UniqueHandle<HBITMAP, DeleteBitmap>;
using UniqueRegion = UniqueHandle<HRGN, DeleteRegion>;
// A window that its owner destroys; when the system destroys it first (with
// its parent), the owner's window procedure gives it up on WM_NCDESTROY.
using UniqueWindow = UniqueHandle<HWND, DestroyWindow>;

#endif  // CEF_SRC_WIN_HANDLES_H_
