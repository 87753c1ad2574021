#ifndef TAVRIN_COMMON_SCOPED_HANDLE_H_
#define TAVRIN_COMMON_SCOPED_HANDLE_H_

#include <windows.h>

#include <utility>

// Owns a kernel handle closed with CloseHandle. Both of Win32's "no handle"
// values (null and INVALID_HANDLE_VALUE) are kept as null, so one test
// covers both conventions.
class ScopedHandle {
 public:
  ScopedHandle() = default;
  explicit ScopedHandle(HANDLE handle) : handle_(Normalize(handle)) {}
  ScopedHandle(ScopedHandle&& other) noexcept : handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedHandle& operator=(ScopedHandle&& other) noexcept {
    if (this != &other) Reset(std::exchange(other.handle_, nullptr));
    return *this;
  }
  ScopedHandle(const ScopedHandle&) = delete;
  ScopedHandle& operator=(const ScopedHandle&) = delete;
  ~ScopedHandle() { Reset(); }

  HANDLE Get() const { return handle_; }
  bool IsValid() const { return handle_ != nullptr; }
  explicit operator bool() const { return IsValid(); }

  // Closes the handle now; false when CloseHandle reports a failure.
  bool Close() {
    HANDLE handle = std::exchange(handle_, nullptr);
    return handle == nullptr || CloseHandle(handle) != FALSE;
  }
  // Gives the handle up without closing it.
  HANDLE Release() { return std::exchange(handle_, nullptr); }
  void Reset(HANDLE handle = nullptr) {
    Close();
    handle_ = Normalize(handle);
  }

 private:
  static HANDLE Normalize(HANDLE handle) {
    return handle == INVALID_HANDLE_VALUE ? nullptr : handle;
  }

  HANDLE handle_ = nullptr;
};

#endif  // TAVRIN_COMMON_SCOPED_HANDLE_H_
