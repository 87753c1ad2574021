/*
 * Implements CefImage as a map from scale factor to decoded bitmap, filled by AddPng and read
 * through BitmapFor's nearest-scale lookup. Width and height are reported in DIP, taken from the
 * smallest-scale bitmap. CreateIconFromImage uses the same lookup to build a square Windows icon
 * from the bitmap whose scale best matches the requested pixel size.
 */
#include "src/image_impl.h"

#include <cmath>
#include <cstring>

CefRefPtr<CefImage> CefImage::CreateImage() { return new ImageImpl(); }

bool ImageImpl::IsEmpty() { return bitmaps_.empty(); }

bool ImageImpl::IsSame(CefRefPtr<CefImage> that) { return that.get() == this; }

bool ImageImpl::AddPng(float scale_factor, const void* png_data, size_t png_data_size) {
  // The test is written as a negation so that NaN is refused along with zero and negative scales.
  // A second PNG at the same scale replaces the first.
  if (!(scale_factor > 0.0f)) return false;
  std::optional<Bitmap> bitmap = DecodePng(png_data, png_data_size);
  if (!bitmap) return false;
  bitmaps_[scale_factor] = std::move(*bitmap);
  return true;
}

size_t ImageImpl::GetWidth() {
  if (bitmaps_.empty()) return 0;
  const auto& [scale, bitmap] = *bitmaps_.begin();
  // The map is ordered by scale, so the first entry has the smallest. For example, a 64-pixel-wide
  // bitmap at scale 2 reports a width of 32.
  return static_cast<size_t>(std::lround(bitmap.width / scale));
}

size_t ImageImpl::GetHeight() {
  if (bitmaps_.empty()) return 0;
  const auto& [scale, bitmap] = *bitmaps_.begin();
  return static_cast<size_t>(std::lround(bitmap.height / scale));
}

// Unlike BitmapFor, this needs an exact float match.
bool ImageImpl::HasRepresentation(float scale_factor) { return bitmaps_.count(scale_factor) > 0; }

bool ImageImpl::GetRepresentationInfo(float scale_factor, float& actual_scale_factor,
                                      int& pixel_width, int& pixel_height) {
  const Bitmap* bitmap = BitmapFor(scale_factor);
  if (!bitmap) return false;
  // The scale is recovered by looking for the entry whose bitmap has the chosen address.
  for (const auto& [scale, candidate] : bitmaps_) {
    if (&candidate == bitmap) actual_scale_factor = scale;
  }
  pixel_width = bitmap->width;
  pixel_height = bitmap->height;
  return true;
}

const Bitmap* ImageImpl::BitmapFor(float scale_factor) const {
  const Bitmap* best = nullptr;
  float best_distance = 0.0f;
  for (const auto& [scale, bitmap] : bitmaps_) {
    const float distance = std::fabs(scale - scale_factor);
    // The strict comparison keeps the lower scale on a tie: with scales 1 and 2, a request for 1.5
    // gets the bitmap of scale 1.
    if (!best || distance < best_distance) {
      best = &bitmap;
      best_distance = distance;
    }
  }
  return best;
}

UniqueIcon CreateIconFromImage(CefRefPtr<CefImage> image, int size) {
  auto* impl = dynamic_cast<ImageImpl*>(image.get());
  const Bitmap* best = nullptr;
  if (impl && image->GetWidth() > 0) {
    // The wanted scale is the icon size over the DIP width; for example, a 32-pixel icon of a
    // 16-DIP-wide image looks for scale 2.
    best = impl->BitmapFor(static_cast<float>(size) / static_cast<float>(image->GetWidth()));
  }
  // A non-positive size returns an empty icon before any bitmap is scaled.
  if (!best || size <= 0) return UniqueIcon();
  const Bitmap pixels = ScaleBitmap(*best, size, size);

  BITMAPV5HEADER header{};
  header.bV5Size = sizeof(header);
  header.bV5Width = size;
  header.bV5Height = -size;  // top-down
  header.bV5Planes = 1;
  header.bV5BitCount = 32;
  // These masks lay out each 32-bit pixel as B, G, R, A bytes in memory, the decoder's order, so
  // the pixels copy in unchanged.
  header.bV5Compression = BI_BITFIELDS;
  header.bV5RedMask = 0x00FF0000;
  header.bV5GreenMask = 0x0000FF00;
  header.bV5BlueMask = 0x000000FF;
  header.bV5AlphaMask = 0xFF000000;
  void* bits = nullptr;
  UniqueBitmap color(CreateDIBSection(nullptr, reinterpret_cast<BITMAPINFO*>(&header),
                                      DIB_RGB_COLORS, &bits, nullptr, 0));
  // Alpha decides what shows; the mask only has to exist.
  const std::vector<uint8_t> mask_bits(size_t((size + 15) / 16) * 2 * size, 0);
  // CreateBitmap expects each monochrome row padded to a multiple of 16 bits, so a 20-pixel row
  // takes (20 + 15) / 16 * 2 = 4 bytes.
  UniqueBitmap mask(CreateBitmap(size, size, 1, 1, mask_bits.data()));
  if (!color || !mask || !bits) return UniqueIcon();
  // The DIB section has the same top-down 32-bit layout, tightly packed, so one copy moves every
  // scaled pixel.
  std::memcpy(bits, pixels.pixels.data(), pixels.pixels.size());

  ICONINFO info{};
  info.fIcon = TRUE;
  info.hbmColor = color.get();
  info.hbmMask = mask.get();
  // The icon copies both bitmaps; ours are freed on return.
  return UniqueIcon(CreateIconIndirect(&info));
}
