#ifndef TAVRIN_BROWSER_SCOPED_REGION_H_
#define TAVRIN_BROWSER_SCOPED_REGION_H_

#include <windows.h>

// Owns a GDI region until it is handed to a window, which then owns it.
class ScopedRegion {
 public:
  explicit ScopedRegion(HRGN region) : region_(region) {}
  ~ScopedRegion() {
    if (region_) DeleteObject(region_);
  }
  ScopedRegion(const ScopedRegion&) = delete;
  ScopedRegion& operator=(const ScopedRegion&) = delete;

  HRGN Get() const { return region_; }
  explicit operator bool() const { return region_ != nullptr; }
  // Gives up ownership (the window took the region).
  HRGN Release() {
    HRGN region = region_;
    region_ = nullptr;
    return region;
  }

 private:
  HRGN region_;
};

#endif  // TAVRIN_BROWSER_SCOPED_REGION_H_
