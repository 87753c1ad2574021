#ifndef CEF_SRC_IMAGE_IMPL_H_
#define CEF_SRC_IMAGE_IMPL_H_

#include <map>

#include "include/cef_image.h"
#include "src/bitmap.h"
#include "src/win_handles.h"

class ImageImpl : public CefImage {
 public:
  bool IsEmpty() override;
  bool IsSame(CefRefPtr<CefImage> that) override;
  bool AddPng(float scale_factor, const void* png_data, size_t png_data_size) override;
  size_t GetWidth() override;
  size_t GetHeight() override;
  bool HasRepresentation(float scale_factor) override;
  bool GetRepresentationInfo(float scale_factor, float& actual_scale_factor, int& pixel_width,
                             int& pixel_height) override;

  // The bitmap closest to |scale_factor|, or none for an empty image.
  const Bitmap* BitmapFor(float scale_factor) const;

 private:
  std::map<float, Bitmap> bitmaps_;
  IMPLEMENT_REFCOUNTING(ImageImpl);
};

// An icon of |size| pixels square made from the image's best bitmap for
// that size; empty when the image is empty or the icon can't be made.
UniqueIcon CreateIconFromImage(CefRefPtr<CefImage> image, int size);

#endif  // CEF_SRC_IMAGE_IMPL_H_
