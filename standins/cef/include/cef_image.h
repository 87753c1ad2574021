#ifndef CEF_INCLUDE_CEF_IMAGE_H_
#define CEF_INCLUDE_CEF_IMAGE_H_

#include <cstddef>

#include "include/cef_base.h"

// An image with one bitmap per scale factor. Width and height are in DIP.
class CefImage : public virtual CefBaseRefCounted {
 public:
  static CefRefPtr<CefImage> CreateImage();

  virtual bool IsEmpty() = 0;
  virtual bool IsSame(CefRefPtr<CefImage> that) = 0;
  // Decodes PNG bytes as the bitmap for |scale_factor|; false when the bytes
  // are not a PNG image.
  virtual bool AddPng(float scale_factor, const void* png_data, size_t png_data_size) = 0;
  virtual size_t GetWidth() = 0;
  virtual size_t GetHeight() = 0;
  virtual bool HasRepresentation(float scale_factor) = 0;
  virtual bool GetRepresentationInfo(float scale_factor, float& actual_scale_factor,
                                     int& pixel_width, int& pixel_height) = 0;
};

#endif  // CEF_INCLUDE_CEF_IMAGE_H_
