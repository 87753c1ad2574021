#ifndef CEF_SRC_ENGINE_PIXEL_FILE_READER_H_
#define CEF_SRC_ENGINE_PIXEL_FILE_READER_H_

#include <windows.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "pixel_helper/clipboard_area.h"
#include "pixel_helper/pixel_file_layout.h"
#include "src/bitmap.h"
#include "src/win_handles.h"

namespace engine {

// A picture of one of the engine's windows, as the pixel helper published it.
struct WindowPicture {
  pixel_file::WindowKind kind = pixel_file::kNoWindow;  // kNoWindow: the window has gone
  std::int32_t x = 0;  // the window's place on the engine's X screen
  std::int32_t y = 0;
  Bitmap pixels;
};

// The runtime's side of the pixel helper's shared file (pixel_file_layout.h):
// it reads the pictures and the engine's copies (any thread; reads never
// block the writer) and writes the pointer queue and the system clipboard's
// copies (one thread each).
class PixelFileReader {
 public:
  // Null when |path| is not a pixel file.
  static std::unique_ptr<PixelFileReader> Open(const std::wstring& path);
  PixelFileReader(const PixelFileReader&) = delete;
  PixelFileReader& operator=(const PixelFileReader&) = delete;

  std::uint32_t slot_count() const { return header_.slot_count; }
  // Changes whenever the helper publishes a picture in |slot|, or starts
  // writing over the published one. It names the published buffer, not the
  // writes: a picture written but not yet published leaves it as it was, so
  // a reader that looked between the two reads the slot again once the
  // picture is published, not the older picture under the newer version.
  std::uint64_t Version(std::uint32_t slot) const;
  // Copies |slot|'s published picture into |picture|, whose pixel memory is
  // kept and reused when it is large enough (allocating a picture's worth
  // under Wine costs many times the copy). False when the helper wrote that
  // picture while it was copied: a torn |picture| is never to be shown.
  bool Read(std::uint32_t slot, WindowPicture* picture) const;
  // Asks the helper for a pointer event at (|x|, |y|) on the engine's
  // screen. Presses and releases are queued, at most kPointerEvents waiting
  // at once; a move or a leave replaces the one before it, so moves never
  // fill the queue.
  void SendPointer(pixel_file::PointerKind kind, std::int32_t x, std::int32_t y);
  // Asks the helper to give the page window placed at (|x|, |y|) the size
  // |width| x |height|, queued with the presses and releases.
  void ResizeWindow(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height);
  // Changes whenever the helper publishes a copy the engine made.
  std::uint32_t EngineCopySequence() const;
  // The engine's newest copy, or nothing while the helper writes it.
  std::optional<pixel_file::ClipboardCopy> ReadEngineCopy() const;
  // Publishes the system clipboard's text (UTF-8; nothing: it holds none)
  // for the helper to hand to the engine.
  void PublishSystemCopy(std::optional<std::string_view> text);

 private:
  using UniqueFile = UniqueHandle<HANDLE, CloseHandle>;
  using UniqueView = UniqueHandle<LPCVOID, UnmapViewOfFile>;
  PixelFileReader(UniqueFile file, UniqueFile mapping, UniqueView view,
                  const pixel_file::Header& header);
  const pixel_file::Slot& slot_at(std::uint32_t slot) const;
  const pixel_file::ClipboardArea& engine_clipboard() const;
  pixel_file::PointerQueue& pointer_queue();
  // Queues |event| after those written before it.
  void Queue(const pixel_file::PointerEvent& event);

  UniqueFile file_;
  UniqueFile mapping_;
  UniqueView view_;
  const pixel_file::Header header_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_PIXEL_FILE_READER_H_
