/*
 * Reference counting for objects shared between the runtime and its client. CefRefCount keeps an
 * atomic count. IMPLEMENT_REFCOUNTING puts one in a class and routes AddRef and Release to it,
 * deleting the object when the count drops to zero.
 */
#ifndef CEF_INCLUDE_CEF_BASE_H_
#define CEF_INCLUDE_CEF_BASE_H_

#include <atomic>

#include "include/internal/cef_ptr.h"
#include "include/internal/cef_string.h"
#include "include/internal/cef_types.h"

// Every object shared between the runtime and its client is counted.
class CefBaseRefCounted {
 public:
  virtual void AddRef() const = 0;
  // Returns true when this released the last reference and the object is gone.
  virtual bool Release() const = 0;
  virtual bool HasOneRef() const = 0;
  virtual bool HasAtLeastOneRef() const = 0;

 protected:
  // A protected destructor keeps outside code from deleting through a base pointer, so objects end
  // only through Release.
  virtual ~CefBaseRefCounted() = default;
};

// A thread-safe reference count, used through IMPLEMENT_REFCOUNTING.
class CefRefCount {
 public:
  CefRefCount() = default;
  CefRefCount(const CefRefCount&) = delete;
  CefRefCount& operator=(const CefRefCount&) = delete;

  // Relaxed order suffices for an increment, since the caller already holds a reference; Release
  // uses acquire-release so every holder's writes are visible before the object is deleted.
  void AddRef() const { count_.fetch_add(1, std::memory_order_relaxed); }
  // fetch_sub returns the old value: with two holders the first Release sees 2 and answers false,
  // the second sees 1 and answers true.
  bool Release() const { return count_.fetch_sub(1, std::memory_order_acq_rel) == 1; }
  bool HasOneRef() const { return count_.load(std::memory_order_acquire) == 1; }
  bool HasAtLeastOneRef() const { return count_.load(std::memory_order_acquire) >= 1; }

 private:
  mutable std::atomic<int> count_{0};
};

// Leaves the class in private access and omits the final semicolon, which the use site supplies.
#define IMPLEMENT_REFCOUNTING(ClassName)                                           \
 public:                                                                           \
  void AddRef() const override { ref_count_.AddRef(); }                            \
  bool Release() const override {                                                  \
    if (ref_count_.Release()) {                                                    \
      delete static_cast<const ClassName*>(this);                                  \
      return true;                                                                 \
    }                                                                              \
    return false;                                                                  \
  }                                                                                \
  bool HasOneRef() const override { return ref_count_.HasOneRef(); }               \
  bool HasAtLeastOneRef() const override { return ref_count_.HasAtLeastOneRef(); } \
                                                                                   \
 private:                                                                          \
  CefRefCount ref_count_

#define DISALLOW_COPY_AND_ASSIGN(TypeName) \
  TypeName(const TypeName&) = delete;      \
  TypeName& operator=(const TypeName&) = delete

#endif  // CEF_INCLUDE_CEF_BASE_H_
