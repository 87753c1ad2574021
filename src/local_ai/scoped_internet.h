/*
 * Move-only owner of one WinHTTP handle: it closes the handle on destruction or Reset, and a move
 * hands the handle over and leaves the source empty. Because copies are deleted, only one owner
 * can close a given handle.
 */
#ifndef TAVRIN_LOCAL_AI_SCOPED_INTERNET_H_
#define TAVRIN_LOCAL_AI_SCOPED_INTERNET_H_

#include <windows.h>
#include <winhttp.h>

#include <utility>

// Owns a WinHTTP session, connection or request handle.
class ScopedInternet {
 public:
  ScopedInternet() = default;
  explicit ScopedInternet(HINTERNET handle) : handle_(handle) {}
  ScopedInternet(ScopedInternet&& other) noexcept
      : handle_(std::exchange(other.handle_, nullptr)) {}
  ScopedInternet& operator=(ScopedInternet&& other) noexcept {
    // Without this check, a self-move would close the handle and then store the closed value.
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, nullptr);
    }
    return *this;
  }
  ScopedInternet(const ScopedInternet&) = delete;
  ScopedInternet& operator=(const ScopedInternet&) = delete;
  ~ScopedInternet() { Reset(); }

  HINTERNET Get() const { return handle_; }
  explicit operator bool() const { return handle_ != nullptr; }
  void Reset() {
    // The member is cleared before the close, so Reset is harmless when called again and a closed
    // handle is never kept.
    if (handle_) WinHttpCloseHandle(std::exchange(handle_, nullptr));
  }

 private:
  HINTERNET handle_ = nullptr;
};

#endif  // TAVRIN_LOCAL_AI_SCOPED_INTERNET_H_
