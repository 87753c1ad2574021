/*
 * A smart pointer that keeps an object alive: it calls AddRef when it takes a raw pointer or is
 * copied, and Release when it lets go. A move hands the reference over without touching the count.
 * Every assignment builds a temporary and swaps it in, so the old object is released only after
 * the new one is held. Comparisons look only at addresses.
 */
#ifndef CEF_INCLUDE_INTERNAL_CEF_PTR_H_
#define CEF_INCLUDE_INTERNAL_CEF_PTR_H_

#include <cstddef>
#include <functional>
#include <utility>

// A counted reference to an object that implements AddRef() and Release().
template <class T>
class CefRefPtr {
 public:
  using element_type = T;

  CefRefPtr() = default;
  CefRefPtr(std::nullptr_t) {}
  CefRefPtr(T* p) : ptr_(p) {
    if (ptr_) ptr_->AddRef();
  }
  CefRefPtr(const CefRefPtr& other) : CefRefPtr(other.ptr_) {}
  CefRefPtr(CefRefPtr&& other) noexcept : ptr_(std::exchange(other.ptr_, nullptr)) {}
  template <class U>
  CefRefPtr(const CefRefPtr<U>& other) : CefRefPtr(other.get()) {}
  template <class U>
  CefRefPtr(CefRefPtr<U>&& other) noexcept : ptr_(other.release()) {}

  ~CefRefPtr() {
    if (ptr_) ptr_->Release();
  }

  CefRefPtr& operator=(const CefRefPtr& other) {
    // The temporary takes its new reference first, and the old one is released when the temporary
    // is destroyed. Self-assignment (x = x) therefore leaves the count unchanged.
    CefRefPtr(other).swap(*this);
    return *this;
  }
  CefRefPtr& operator=(CefRefPtr&& other) noexcept {
    CefRefPtr(std::move(other)).swap(*this);
    return *this;
  }
  CefRefPtr& operator=(T* p) {
    CefRefPtr(p).swap(*this);
    return *this;
  }
  CefRefPtr& operator=(std::nullptr_t) {
    reset();
    return *this;
  }

  T* get() const { return ptr_; }
  T& operator*() const { return *ptr_; }
  T* operator->() const { return ptr_; }
  explicit operator bool() const { return ptr_ != nullptr; }

  void reset() { CefRefPtr().swap(*this); }
  void swap(CefRefPtr& other) noexcept { std::swap(ptr_, other.ptr_); }

  // Gives up the reference without releasing it.
  [[nodiscard]] T* release() { return std::exchange(ptr_, nullptr); }

 private:
  T* ptr_ = nullptr;
};

template <class T, class U>
bool operator==(const CefRefPtr<T>& a, const CefRefPtr<U>& b) {
  return a.get() == b.get();
}
template <class T, class U>
bool operator==(const CefRefPtr<T>& a, const U* b) {
  return a.get() == b;
}
template <class T>
bool operator==(const CefRefPtr<T>& a, std::nullptr_t) {
  return !a;
}
template <class T, class U>
bool operator<(const CefRefPtr<T>& a, const CefRefPtr<U>& b) {
  // std::less gives a total order even for unrelated pointers, so CefRefPtr can serve as a key of
  // an ordered container.
  return std::less<const void*>()(a.get(), b.get());
}

#endif  // CEF_INCLUDE_INTERNAL_CEF_PTR_H_
