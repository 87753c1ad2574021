/*
 * Holds one icon handle and destroys it with DestroyIcon on reset, reassignment or destruction. A
 * move hands the handle over and leaves the source empty, and copying is disabled, so one handle
 * is never destroyed twice.
 */
#ifndef TAVRIN_BROWSER_SCOPED_ICON_H_
#define TAVRIN_BROWSER_SCOPED_ICON_H_

#include <windows.h>

#include <utility>

// Owns an icon made by LoadImageW and destroys it.
class ScopedIcon {
 public:
  ScopedIcon() = default;
  explicit ScopedIcon(HICON icon) : icon_(icon) {}
  ~ScopedIcon() { reset(); }
  ScopedIcon(ScopedIcon&& other) noexcept : icon_(std::exchange(other.icon_, nullptr)) {}
  ScopedIcon& operator=(ScopedIcon&& other) noexcept {
    if (this != &other) reset(std::exchange(other.icon_, nullptr));
    return *this;
  }
  ScopedIcon(const ScopedIcon&) = delete;
  ScopedIcon& operator=(const ScopedIcon&) = delete;

  HICON get() const { return icon_; }
  // Destroys the current icon before taking the new one; reset() with no argument just empties it.
  void reset(HICON icon = nullptr) {
    if (icon_) DestroyIcon(icon_);
    icon_ = icon;
  }

 private:
  HICON icon_ = nullptr;
};

#endif  // TAVRIN_BROWSER_SCOPED_ICON_H_
