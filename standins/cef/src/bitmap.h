#ifndef CEF_SRC_BITMAP_H_
#define CEF_SRC_BITMAP_H_

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include <windows.h>

// Top-down 32-bit BGRA pixels with straight (not premultiplied) alpha.
struct Bitmap {
  int width = 0;
  int height = 0;
  std::vector<uint8_t> pixels;
};

// Decodes PNG bytes with the Windows imaging component; nothing when the
// bytes are not a whole PNG image.
std::optional<Bitmap> DecodePng(const void* data, size_t size);
// Decodes an image in any format the imaging component knows (PNG, JPEG...).
std::optional<Bitmap> DecodeImage(const void* data, size_t size);

// The header for drawing |width| x |height| pixels of a Bitmap's rows with
// GDI (SetDIBitsToDevice, StretchDIBits).
inline BITMAPINFO TopDownInfo(int width, int height) {
  BITMAPINFO info{};
  info.bmiHeader.biSize = sizeof(info.bmiHeader);
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;  // top-down rows
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  return info;
}

// Nearest-neighbour scaling, enough for window icons.
Bitmap ScaleBitmap(const Bitmap& source, int width, int height);

#endif  // CEF_SRC_BITMAP_H_
