/*
 * Decodes a JPEG with stb_image into a Bitmap of four bytes a pixel. It returns nothing for empty
 * input, for input larger than an int, or for an image over 16384 a side.
 */
#include "src/engine/jpeg_decoder.h"

#include <limits>
#include <memory>

#define STBI_ONLY_JPEG
#define STBI_NO_STDIO
#define STBI_NO_LINEAR
#define STBI_NO_HDR
#define STBI_MAX_DIMENSIONS 16384
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include "stb_image.h"

namespace {

struct StbFree {
  void operator()(stbi_uc* pixels) const { stbi_image_free(pixels); }
};

}  // namespace

std::optional<Bitmap> DecodeJpeg(const void* data, size_t size) {
  // stb_image takes the length as an int, so a larger buffer is refused rather than cut short.
  if (!data || size == 0 || size > static_cast<size_t>(std::numeric_limits<int>::max())) {
    return std::nullopt;
  }
  int width = 0;
  int height = 0;
  int channels = 0;
  // Three channels: the frame is opaque, and the decoder's own conversion to
  // RGB is its SIMD path.
  const std::unique_ptr<stbi_uc, StbFree> rgb(stbi_load_from_memory(
      static_cast<const stbi_uc*>(data), static_cast<int>(size), &width, &height, &channels, 3));
  if (!rgb || width <= 0 || height <= 0) return std::nullopt;
  Bitmap bitmap{width, height, {}};
  const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
  // Four bytes a pixel: 1280x800 gives 1024000 pixels and 4096000 bytes.
  bitmap.pixels.resize(pixels * 4);
  const stbi_uc* from = rgb.get();
  uint8_t* to = bitmap.pixels.data();
  // Reverses each RGB triple into B, G, R and adds an opaque alpha byte.
  for (size_t i = 0; i < pixels; ++i, from += 3, to += 4) {
    to[0] = from[2];
    to[1] = from[1];
    to[2] = from[0];
    to[3] = 0xff;
  }
  return bitmap;
}
