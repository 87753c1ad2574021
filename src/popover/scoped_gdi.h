#ifndef TAVRIN_POPOVER_SCOPED_GDI_H_
#define TAVRIN_POPOVER_SCOPED_GDI_H_

#include <windows.h>

#include <utility>

// Owners of the GDI and window handles of the native popover.

// A memory device context, deleted with DeleteDC.
class ScopedMemoryDc {
 public:
  explicit ScopedMemoryDc(HDC dc = nullptr) : dc_(dc) {}
  ~ScopedMemoryDc() {
    if (dc_) DeleteDC(dc_);
  }
  ScopedMemoryDc(const ScopedMemoryDc&) = delete;
  ScopedMemoryDc& operator=(const ScopedMemoryDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// The screen's device context while it is used.
class ScopedScreenDc {
 public:
  ScopedScreenDc() : dc_(GetDC(nullptr)) {}
  ~ScopedScreenDc() {
    if (dc_) ReleaseDC(nullptr, dc_);
  }
  ScopedScreenDc(const ScopedScreenDc&) = delete;
  ScopedScreenDc& operator=(const ScopedScreenDc&) = delete;
  HDC Get() const { return dc_; }

 private:
  HDC dc_;
};

// A bitmap (or any GDI object), deleted with DeleteObject. It must not be
// selected into a context by then.
class ScopedBitmap {
 public:
  explicit ScopedBitmap(HBITMAP bitmap = nullptr) : bitmap_(bitmap) {}
  ~ScopedBitmap() {
    if (bitmap_) DeleteObject(bitmap_);
  }
  ScopedBitmap(const ScopedBitmap&) = delete;
  ScopedBitmap& operator=(const ScopedBitmap&) = delete;
  HBITMAP Get() const { return bitmap_; }

 private:
  HBITMAP bitmap_;
};

// Selects an object into a context and puts the one it replaced back.
class ScopedSelection {
 public:
  ScopedSelection(HDC dc, HGDIOBJ object) : dc_(dc), previous_(SelectObject(dc, object)) {}
  ~ScopedSelection() {
    if (previous_ && previous_ != HGDI_ERROR) SelectObject(dc_, previous_);
  }
  ScopedSelection(const ScopedSelection&) = delete;
  ScopedSelection& operator=(const ScopedSelection&) = delete;
  bool Succeeded() const { return previous_ && previous_ != HGDI_ERROR; }

 private:
  HDC dc_;
  HGDIOBJ previous_;
};

// A window, destroyed with DestroyWindow unless it is gone already: an owned
// window goes with its owner, and then WM_NCDESTROY makes its owner forget it.
class ScopedWindow {
 public:
  ScopedWindow() = default;
  ~ScopedWindow() { Reset(); }
  ScopedWindow(const ScopedWindow&) = delete;
  ScopedWindow& operator=(const ScopedWindow&) = delete;

  HWND Get() const { return window_; }
  explicit operator bool() const { return window_ != nullptr; }
  void Reset(HWND window = nullptr) {
    if (HWND old = std::exchange(window_, window)) DestroyWindow(old);
  }
  // The window was destroyed by someone else.
  void Forget() { window_ = nullptr; }

 private:
  HWND window_ = nullptr;
};

// A hook, removed with UnhookWindowsHookEx.
class ScopedHook {
 public:
  ScopedHook() = default;
  ~ScopedHook() { Reset(); }
  ScopedHook(const ScopedHook&) = delete;
  ScopedHook& operator=(const ScopedHook&) = delete;

  explicit operator bool() const { return hook_ != nullptr; }
  void Reset(HHOOK hook = nullptr) {
    if (HHOOK old = std::exchange(hook_, hook)) UnhookWindowsHookEx(old);
  }

 private:
  HHOOK hook_ = nullptr;
};

#endif  // TAVRIN_POPOVER_SCOPED_GDI_H_
