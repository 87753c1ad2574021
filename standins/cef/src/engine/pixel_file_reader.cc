/*
 * Maps the pixel helper's shared file and reads and writes it in place. Open checks the header and
 * maps the whole file once, and every accessor then finds its area at a fixed offset from the
 * view. Each picture slot has two buffers, and the published bit picks one. Each buffer's sequence
 * is odd while the helper writes it, so a read copies and then checks the sequence again. Pointer
 * moves share one place guarded by its own sequence; presses, releases and resizes go into a ring
 * counted by written.
 */
#include "src/engine/pixel_file_reader.h"

#include <atomic>
#include <cstring>
#include <utility>

namespace engine {

std::unique_ptr<PixelFileReader> PixelFileReader::Open(const std::wstring& path) {
  // The helper writes the file while we read it, and removes it at its end.
  // Read and written: the runtime writes the pointer queue.
  UniqueFile file(CreateFileW(path.c_str(), GENERIC_READ | GENERIC_WRITE,
                              FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE, nullptr,
                              OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  // The wrapper is given up, not closed: an invalid handle value is no handle to close.
  if (file.get() == INVALID_HANDLE_VALUE) {
    (void)file.release();
    return nullptr;
  }
  LARGE_INTEGER size{};
  // A file smaller than the header cannot be checked, so it is refused before anything is mapped.
  if (!GetFileSizeEx(file.get(), &size) ||
      size.QuadPart < static_cast<LONGLONG>(sizeof(pixel_file::Header))) {
    return nullptr;
  }
  UniqueFile mapping(CreateFileMappingW(file.get(), nullptr, PAGE_READWRITE, 0, 0, nullptr));
  if (!mapping) return nullptr;
  // Sizes of 0 map the whole file, so every area that FileBytes counts lies inside the view.
  UniqueView view(MapViewOfFile(mapping.get(), FILE_MAP_READ | FILE_MAP_WRITE, 0, 0, 0));
  if (!view) return nullptr;
  pixel_file::Header header{};
  std::memcpy(&header, view.get(), sizeof(header));
  // Rejecting a file shorter than the header says keeps every later offset, slot and pixel copy
  // inside the mapping.
  if (header.magic != pixel_file::kMagic || header.version != pixel_file::kVersion ||
      pixel_file::FileBytes(header) > static_cast<std::size_t>(size.QuadPart)) {
    return nullptr;
  }
  return std::unique_ptr<PixelFileReader>(
      new PixelFileReader(std::move(file), std::move(mapping), std::move(view), header));
}

PixelFileReader::PixelFileReader(UniqueFile file, UniqueFile mapping, UniqueView view,
                                 const pixel_file::Header& header)
    : file_(std::move(file)), mapping_(std::move(mapping)), view_(std::move(view)),
      header_(header) {}

const pixel_file::Slot& PixelFileReader::slot_at(std::uint32_t slot) const {
  return reinterpret_cast<const pixel_file::Slot*>(static_cast<const char*>(view_.get()) +
                                                   pixel_file::SlotsOffset())[slot];
}

const pixel_file::ClipboardArea& PixelFileReader::engine_clipboard() const {
  return *reinterpret_cast<const pixel_file::ClipboardArea*>(
      static_cast<const char*>(view_.get()) + pixel_file::EngineClipboardOffset());
}

std::uint32_t PixelFileReader::EngineCopySequence() const {
  return pixel_file::ClipboardSequence(engine_clipboard());
}

std::optional<pixel_file::ClipboardCopy> PixelFileReader::ReadEngineCopy() const {
  return pixel_file::ReadClipboard(engine_clipboard());
}

void PixelFileReader::PublishSystemCopy(std::optional<std::string_view> text) {
  pixel_file::PublishClipboard(
      *reinterpret_cast<pixel_file::ClipboardArea*>(
          static_cast<char*>(const_cast<void*>(view_.get())) + pixel_file::SystemClipboardOffset()),
      text);
}

pixel_file::PointerQueue& PixelFileReader::pointer_queue() {
  return *reinterpret_cast<pixel_file::PointerQueue*>(
      static_cast<char*>(const_cast<void*>(view_.get())) + pixel_file::PointerQueueOffset());
}

void PixelFileReader::SendPointer(pixel_file::PointerKind kind, std::int32_t x, std::int32_t y) {
  auto& queue = pointer_queue();
  const std::uint32_t number = queue.written.load(std::memory_order_relaxed);
  if (kind == pixel_file::kMove || kind == pixel_file::kLeave) {
    // The newest place replaces the one before, made or not.
    pixel_file::PointerPlace& place = queue.place;
    // The sequence is odd while the place changes and even once it is whole again. A reader that
    // sees it odd, or sees it change across its read, reads again.
    const std::uint32_t sequence = place.sequence.load(std::memory_order_relaxed);
    place.sequence.store(sequence + 1, std::memory_order_relaxed);
    std::atomic_thread_fence(std::memory_order_release);
    // Records how many queued events were written before this place.
    place.after = number;
    place.event = {x, y, kind, 0, 0, 0};
    place.sequence.store(sequence + 2, std::memory_order_release);
    return;
  }
  Queue({x, y, kind, 0, 0, 0});
}

void PixelFileReader::ResizeWindow(std::int32_t x, std::int32_t y, std::uint32_t width,
                                   std::uint32_t height) {
  Queue({x, y, pixel_file::kResize, width, height, 0});
}

void PixelFileReader::Queue(const pixel_file::PointerEvent& event) {
  auto& queue = pointer_queue();
  const std::uint32_t number = queue.written.load(std::memory_order_relaxed);
  // The ring holds kPointerEvents events. Event number n goes to index n mod kPointerEvents, and
  // written keeps counting past the ring's size.
  queue.events[number % pixel_file::kPointerEvents] = event;
  // The release store makes the event visible before the count that shows it.
  queue.written.store(number + 1, std::memory_order_release);
}

std::uint64_t PixelFileReader::Version(std::uint32_t slot) const {
  const pixel_file::Slot& source = slot_at(slot);
  const std::uint32_t index = source.published.load(std::memory_order_acquire) & 1;
  // The published buffer's sequence shifted left, with the buffer's index in the lowest bit. For
  // example, sequence 6 in buffer 1 gives 13. A new publish or a write that begins changes the
  // value.
  return std::uint64_t{source.buffers[index].sequence.load(std::memory_order_acquire)} << 1 | index;
}

bool PixelFileReader::Read(std::uint32_t slot, WindowPicture* picture) const {
  if (slot >= header_.slot_count) return false;
  const pixel_file::Slot& source = slot_at(slot);
  const std::uint32_t index = source.published.load(std::memory_order_acquire) & 1;
  const pixel_file::BufferHeader& buffer = source.buffers[index];
  const std::uint32_t before = buffer.sequence.load(std::memory_order_acquire);
  // An odd sequence means the helper is writing this buffer now.
  if (before & 1) return false;  // being written
  const std::uint32_t kind = buffer.kind;
  const std::uint32_t width = buffer.width;
  const std::uint32_t height = buffer.height;
  picture->x = buffer.x;
  picture->y = buffer.y;
  // The picture is reset first, so any kind other than a window kind leaves an empty kNoWindow
  // picture.
  picture->kind = pixel_file::kNoWindow;
  picture->pixels.width = 0;
  picture->pixels.height = 0;
  picture->pixels.pixels.clear();
  if (kind == pixel_file::kPageWindow || kind == pixel_file::kPopupWindow) {
    // A size read while the buffer changes may be any number: never read
    // beyond the buffer.
    if (width > header_.max_width || height > header_.max_height) return false;
    picture->kind = static_cast<pixel_file::WindowKind>(kind);
    picture->pixels.width = static_cast<int>(width);
    picture->pixels.height = static_cast<int>(height);
    // resize keeps the vector's memory when it is already large enough, so repeated reads of one
    // size allocate nothing.
    picture->pixels.pixels.resize(std::size_t{width} * height * 4);
    std::memcpy(picture->pixels.pixels.data(),
                static_cast<const char*>(view_.get()) +
                    pixel_file::PixelOffset(header_, slot, index),
                picture->pixels.pixels.size());
  }
  // The fence keeps the copies above from being ordered after the check below. An unchanged
  // sequence proves that no write overlapped the copy.
  std::atomic_thread_fence(std::memory_order_acquire);
  return buffer.sequence.load(std::memory_order_relaxed) == before;
}

}  // namespace engine
