/*
 * Builds the drawing target of PopoverSurface: a memory context compatible with the screen, with a
 * 32-bit top-down DIB section selected into it and its pixel pointer taken from CreateDIBSection.
 * Resize keeps the current bitmap for an equal size and otherwise builds a new one, which it keeps
 * only when IsValid passes.
 */
#include "popover/popover_surface.h"

namespace {

HBITMAP CreateTopDownDib(HDC screen, int width, int height, uint32_t** pixels) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  HBITMAP dib = CreateDIBSection(screen, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  *pixels = static_cast<uint32_t*>(bits);
  return dib;
}

}  // namespace

PopoverSurface::Bitmap::Bitmap(HDC screen, int w, int h)
    : width(w),
      height(h),
      dc(CreateCompatibleDC(screen)),
      dib(dc.Get() ? CreateTopDownDib(screen, w, h, &pixels) : nullptr),
      selection(dc.Get(), dib.Get()) {}

bool PopoverSurface::Resize(int width, int height) {
  if (bitmap_ && bitmap_->width == width && bitmap_->height == height) return true;
  bitmap_.reset();
  if (width <= 0 || height <= 0) return false;
  ScopedScreenDc screen;
  auto bitmap = std::make_unique<Bitmap>(screen.Get(), width, height);
  if (!bitmap->IsValid()) return false;
  bitmap_ = std::move(bitmap);
  return true;
}
