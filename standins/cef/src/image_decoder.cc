/*
 * Decodes image bytes into 32-bit BGRA bitmaps with the Windows Imaging Component and scales
 * bitmaps by nearest neighbour. Each decode initializes COM on the calling thread for its own
 * duration and reads the first frame from an in-memory stream. The frame is converted to BGRA and
 * its rows are copied out tightly packed. DecodePng requires the PNG container, while DecodeImage
 * lets WIC pick a decoder from the bytes.
 */
#include <objbase.h>
#include <wincodec.h>
#include <wrl/client.h>

#include <limits>

#include "src/bitmap.h"

using Microsoft::WRL::ComPtr;

namespace {

// COM for the current thread, for as long as the decoder needs it.
class ScopedCom {
 public:
  ScopedCom() : result_(CoInitializeEx(nullptr, COINIT_APARTMENTTHREADED)) {}
  ~ScopedCom() {
    // CoInitializeEx also succeeds, with S_FALSE, when COM is already initialized on this thread,
    // and each success needs its own CoUninitialize. A failure such as a different apartment mode
    // must not be balanced.
    if (SUCCEEDED(result_)) CoUninitialize();
  }
  ScopedCom(const ScopedCom&) = delete;
  ScopedCom& operator=(const ScopedCom&) = delete;

 private:
  HRESULT result_;
};

// At 16384 by 16384 the buffer is 16384 * 16384 * 4 = 1073741824 bytes, so the sizes passed to
// CopyPixels as UINT cannot overflow.
constexpr int kMaxSide = 16384;

// Decodes the first frame of an image in |container| (GUID_NULL: whatever
// format the bytes are in).
std::optional<Bitmap> Decode(const void* data, size_t size, const GUID& container) {
  // InitializeFromMemory takes a DWORD size, so a larger buffer is refused instead of being
  // truncated.
  if (!data || size == 0 || size > std::numeric_limits<DWORD>::max()) return std::nullopt;
  ScopedCom com;
  ComPtr<IWICImagingFactory> factory;
  if (FAILED(CoCreateInstance(CLSID_WICImagingFactory, nullptr, CLSCTX_INPROC_SERVER,
                              IID_PPV_ARGS(&factory)))) {
    return std::nullopt;
  }
  ComPtr<IWICStream> stream;
  ComPtr<IWICBitmapDecoder> decoder;
  ComPtr<IWICBitmapFrameDecode> frame;
  ComPtr<IWICFormatConverter> converter;
  UINT width = 0;
  UINT height = 0;
  // The first failing step ends the chain and yields nullopt. With a fixed container, the decoder
  // is created for that format and then bound to the stream.
  if (FAILED(factory->CreateStream(&stream)) ||
      FAILED(stream->InitializeFromMemory(static_cast<BYTE*>(const_cast<void*>(data)),
                                          static_cast<DWORD>(size))) ||
      (container == GUID_NULL
           ? FAILED(factory->CreateDecoderFromStream(stream.Get(), nullptr,
                                                     WICDecodeMetadataCacheOnDemand, &decoder))
           : FAILED(factory->CreateDecoder(container, nullptr, &decoder)) ||
                 FAILED(decoder->Initialize(stream.Get(), WICDecodeMetadataCacheOnDemand))) ||
      FAILED(decoder->GetFrame(0, &frame)) || FAILED(frame->GetSize(&width, &height)) ||
      width == 0 || height == 0 || width > kMaxSide || height > kMaxSide ||
      FAILED(factory->CreateFormatConverter(&converter)) ||
      FAILED(converter->Initialize(frame.Get(), GUID_WICPixelFormat32bppBGRA,
                                   WICBitmapDitherTypeNone, nullptr, 0.0,
                                   WICBitmapPaletteTypeCustom))) {
    return std::nullopt;
  }
  Bitmap bitmap{static_cast<int>(width), static_cast<int>(height), {}};
  // Rows are packed with a stride of width * 4; for example, a 3 by 2 image takes 24 bytes.
  bitmap.pixels.resize(size_t{width} * height * 4);
  if (FAILED(converter->CopyPixels(nullptr, width * 4, static_cast<UINT>(bitmap.pixels.size()),
                                   bitmap.pixels.data()))) {
    return std::nullopt;
  }
  return bitmap;
}

}  // namespace

std::optional<Bitmap> DecodePng(const void* data, size_t size) {
  return Decode(data, size, GUID_ContainerFormatPng);
}

std::optional<Bitmap> DecodeImage(const void* data, size_t size) {
  return Decode(data, size, GUID_NULL);
}

Bitmap ScaleBitmap(const Bitmap& source, int width, int height) {
  // Each target pixel takes the source pixel at the proportional position, rounded down. For
  // example, scaling a width of 4 to 2 reads source columns 0 and 2. A zero width or height gives
  // an empty bitmap.
  Bitmap scaled{width, height, std::vector<uint8_t>(size_t(width) * height * 4)};
  for (int y = 0; y < height; ++y) {
    const int source_y = y * source.height / height;
    for (int x = 0; x < width; ++x) {
      const int source_x = x * source.width / width;
      const uint8_t* from = &source.pixels[(size_t(source_y) * source.width + source_x) * 4];
      std::copy(from, from + 4, &scaled.pixels[(size_t(y) * width + x) * 4]);
    }
  }
  return scaled;
}
