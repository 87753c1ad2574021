#ifndef TAVRIN_POPOVER_GDIPLUS_OWNERS_H_
#define TAVRIN_POPOVER_GDIPLUS_OWNERS_H_

#include <windows.h>

#include <gdiplus.h>

#include <memory>

// GDI+ for as long as the owner lives: started on construction, shut down on
// destruction when it started. Every GDI+ object must be gone before.
class ScopedGdiplus {
 public:
  ScopedGdiplus() {
    // Version 1, no debug callback, GDI+'s own background thread and codecs.
    Gdiplus::GdiplusStartupInput input;
    started_ = Gdiplus::GdiplusStartup(&token_, &input, nullptr) == Gdiplus::Ok;
  }
  ~ScopedGdiplus() {
    if (started_) Gdiplus::GdiplusShutdown(token_);
  }
  ScopedGdiplus(const ScopedGdiplus&) = delete;
  ScopedGdiplus& operator=(const ScopedGdiplus&) = delete;

  bool IsStarted() const { return started_; }

 private:
  ULONG_PTR token_ = 0;
  bool started_ = false;
};

// GDI+ objects made through its flat interface, each released with its own
// function. The flat interface is used rather than the C++ classes, whose
// generic fonts and formats are cached process-wide by the headers and would
// outlive a GDI+ session.
template <auto Release>
struct GdiplusReleaser {
  template <typename T>
  void operator()(T* object) const {
    Release(object);
  }
};
template <typename T, auto Release>
using GdiplusPtr = std::unique_ptr<T, GdiplusReleaser<Release>>;

using OwnedGpGraphics = GdiplusPtr<Gdiplus::GpGraphics, &Gdiplus::DllExports::GdipDeleteGraphics>;
using OwnedGpBitmap = GdiplusPtr<Gdiplus::GpBitmap, &Gdiplus::DllExports::GdipDisposeImage>;
using OwnedGpBrush = GdiplusPtr<Gdiplus::GpSolidFill, &Gdiplus::DllExports::GdipDeleteBrush>;
using OwnedGpPen = GdiplusPtr<Gdiplus::GpPen, &Gdiplus::DllExports::GdipDeletePen>;
using OwnedGpPath = GdiplusPtr<Gdiplus::GpPath, &Gdiplus::DllExports::GdipDeletePath>;
using OwnedGpRegion = GdiplusPtr<Gdiplus::GpRegion, &Gdiplus::DllExports::GdipDeleteRegion>;
using OwnedGpFont = GdiplusPtr<Gdiplus::GpFont, &Gdiplus::DllExports::GdipDeleteFont>;
using OwnedGpFontFamily =
    GdiplusPtr<Gdiplus::GpFontFamily, &Gdiplus::DllExports::GdipDeleteFontFamily>;
using OwnedGpStringFormat =
    GdiplusPtr<Gdiplus::GpStringFormat, &Gdiplus::DllExports::GdipDeleteStringFormat>;

#endif  // TAVRIN_POPOVER_GDIPLUS_OWNERS_H_
