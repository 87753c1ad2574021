#ifndef CEF_SRC_ENGINE_JPEG_DECODER_H_
#define CEF_SRC_ENGINE_JPEG_DECODER_H_

#include <cstddef>
#include <optional>

#include "src/bitmap.h"

// Decodes the engine's JPEG frames with Debian's header-only decoder
// (libstb-dev's stb_image, JPEG only, SSE2): under Wine it takes a fraction of
// the time the imaging component (WIC) needs for a 1280x800 frame, which
// sets the pace of scrolling. Nothing when the bytes are not a whole JPEG
// image of at most 16384 pixels a side.
std::optional<Bitmap> DecodeJpeg(const void* data, size_t size);

#endif  // CEF_SRC_ENGINE_JPEG_DECODER_H_
