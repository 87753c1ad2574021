#ifndef CEF_PIXEL_HELPER_PIXEL_FILE_WRITER_H_
#define CEF_PIXEL_HELPER_PIXEL_FILE_WRITER_H_

#include <cstdint>
#include <optional>
#include <string>

#include "pixel_file_layout.h"

namespace pixel_helper {

// What a picture shows: a window, where it stands, and its pixels.
struct WindowPicture {
  pixel_file::WindowKind kind;
  std::int32_t x;
  std::int32_t y;
  std::uint32_t width;
  std::uint32_t height;
  const std::uint8_t* pixels;  // BGRA rows of |stride| bytes
  std::size_t stride;
};

// The writing side of the shared pixel file (see pixel_file_layout.h): made,
// sized and mapped here, removed when this object goes.
class PixelFileWriter {
 public:
  static std::optional<PixelFileWriter> Create(const std::string& path, std::uint32_t slot_count,
                                               std::uint32_t max_width, std::uint32_t max_height);
  PixelFileWriter(PixelFileWriter&& other) noexcept;
  PixelFileWriter& operator=(PixelFileWriter&&) = delete;
  ~PixelFileWriter();

  std::uint32_t slot_count() const { return header()->slot_count; }
  // Publishes |picture| in |slot|, cut to the largest size a buffer holds.
  void Publish(std::uint32_t slot, const WindowPicture& picture);
  // Marks |slot| as free: its window has gone.
  void Clear(std::uint32_t slot);
  // The pointer events the runtime asks for.
  const pixel_file::PointerQueue& pointer_queue() const;
  // What the engine copied, which the helper publishes, and what the
  // system's clipboard took, which the runtime publishes.
  pixel_file::ClipboardArea& engine_clipboard() const;
  const pixel_file::ClipboardArea& system_clipboard() const;

 private:
  PixelFileWriter(std::string path, void* memory, std::size_t bytes);
  pixel_file::Header* header() const { return static_cast<pixel_file::Header*>(memory_); }
  pixel_file::Slot* slot_at(std::uint32_t slot) const;

  std::string path_;
  void* memory_;
  std::size_t bytes_;
};

}  // namespace pixel_helper

#endif  // CEF_PIXEL_HELPER_PIXEL_FILE_WRITER_H_
