#ifndef TAVRIN_POPOVER_POPOVER_SURFACE_H_
#define TAVRIN_POPOVER_POPOVER_SURFACE_H_

#include <windows.h>

#include <cstdint>
#include <memory>

#include "popover/scoped_gdi.h"

// What the native popover draws into: a memory context with a 32-bit
// top-down DIB section selected, its pixels premultiplied BGRA.
class PopoverSurface {
 public:
  PopoverSurface() = default;
  PopoverSurface(const PopoverSurface&) = delete;
  PopoverSurface& operator=(const PopoverSurface&) = delete;

  // Keeps the bitmap when it has this size already, else makes a new one.
  // On failure nothing is left and the size is 0 x 0.
  bool Resize(int width, int height);

  HDC dc() const { return bitmap_ ? bitmap_->dc.Get() : nullptr; }
  uint32_t* pixels() const { return bitmap_ ? bitmap_->pixels : nullptr; }
  int width() const { return bitmap_ ? bitmap_->width : 0; }
  int height() const { return bitmap_ ? bitmap_->height : 0; }

 private:
  // Its members are made in order and destroyed in reverse: the old bitmap
  // goes back into the context, then the DIB and the context are deleted.
  struct Bitmap {
    Bitmap(HDC screen, int width, int height);
    bool IsValid() const { return dib.Get() && pixels && selection.Succeeded(); }

    const int width;
    const int height;
    uint32_t* pixels = nullptr;
    ScopedMemoryDc dc;
    ScopedBitmap dib;
    ScopedSelection selection;
  };
  std::unique_ptr<Bitmap> bitmap_;
};

#endif  // TAVRIN_POPOVER_POPOVER_SURFACE_H_
