/*
 * Makes the shared pixel file, maps it, and writes window pictures into its slots for a reader in
 * another process. Create sizes the file, lays out its zeroed areas and writes the header last;
 * the object then owns the mapping and removes the file when it is destroyed. Publish writes each
 * picture into whichever of a slot's two buffers is not published. It marks that buffer with an
 * odd sequence number while writing and an even one after, then switches the slot's published
 * index to it. Clear publishes an empty picture.
 */
#include "pixel_file_writer.h"

#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <new>
#include <utility>

namespace pixel_helper {

std::optional<PixelFileWriter> PixelFileWriter::Create(const std::string& path,
                                                       std::uint32_t slot_count,
                                                       std::uint32_t max_width,
                                                       std::uint32_t max_height) {
  const pixel_file::Header header{pixel_file::kMagic, pixel_file::kVersion, slot_count,
                                  max_width, max_height, {}};
  const std::size_t bytes = pixel_file::FileBytes(header);
  // O_TRUNC drops any old contents, so the mapping below starts as all zeros, and mode 0600 keeps
  // the file to this user.
  const int file = open(path.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
  if (file < 0) return std::nullopt;
  // The file is sparse: only the pages of pictures written take memory.
  void* memory = ftruncate(file, static_cast<off_t>(bytes)) == 0
                     ? mmap(nullptr, bytes, PROT_READ | PROT_WRITE, MAP_SHARED, file, 0)
                     : MAP_FAILED;
  // The mapping keeps the file's pages reachable, so the descriptor is closed whether mapping
  // worked or not.
  close(file);
  if (memory == MAP_FAILED) {
    // A file that was made but could not be sized or mapped is removed, so no reader finds one
    // without a header.
    unlink(path.c_str());
    return std::nullopt;
  }
  auto* slots = reinterpret_cast<pixel_file::Slot*>(static_cast<char*>(memory) +
                                                    pixel_file::SlotsOffset());
  for (std::uint32_t i = 0; i < slot_count; ++i) new (&slots[i]) pixel_file::Slot{};
  new (static_cast<char*>(memory) + pixel_file::PointerQueueOffset()) pixel_file::PointerQueue{};
  // The new file is all zeros: each clipboard area holds no copy and no
  // text, and its text need not be written over.
  for (const std::size_t offset :
       {pixel_file::EngineClipboardOffset(), pixel_file::SystemClipboardOffset()}) {
    auto* area = new (static_cast<char*>(memory) + offset) pixel_file::ClipboardArea;
    area->content = pixel_file::kNoText;
    area->bytes = 0;
  }
  // The header last: a reader that sees the magic sees the slots made.
  std::atomic_thread_fence(std::memory_order_release);
  std::memcpy(memory, &header, sizeof(header));
  return PixelFileWriter(path, memory, bytes);
}

PixelFileWriter::PixelFileWriter(std::string path, void* memory, std::size_t bytes)
    : path_(std::move(path)), memory_(memory), bytes_(bytes) {}

// The moved-from object is left with a null mapping, so only one destructor unmaps and unlinks.
PixelFileWriter::PixelFileWriter(PixelFileWriter&& other) noexcept
    : path_(std::move(other.path_)),
      memory_(std::exchange(other.memory_, nullptr)),
      bytes_(other.bytes_) {}

PixelFileWriter::~PixelFileWriter() {
  if (!memory_) return;
  munmap(memory_, bytes_);
  unlink(path_.c_str());
}

const pixel_file::PointerQueue& PixelFileWriter::pointer_queue() const {
  return *reinterpret_cast<const pixel_file::PointerQueue*>(static_cast<const char*>(memory_) +
                                                           pixel_file::PointerQueueOffset());
}

pixel_file::ClipboardArea& PixelFileWriter::engine_clipboard() const {
  return *reinterpret_cast<pixel_file::ClipboardArea*>(static_cast<char*>(memory_) +
                                                       pixel_file::EngineClipboardOffset());
}

const pixel_file::ClipboardArea& PixelFileWriter::system_clipboard() const {
  return *reinterpret_cast<const pixel_file::ClipboardArea*>(
      static_cast<const char*>(memory_) + pixel_file::SystemClipboardOffset());
}

pixel_file::Slot* PixelFileWriter::slot_at(std::uint32_t slot) const {
  return reinterpret_cast<pixel_file::Slot*>(static_cast<char*>(memory_) +
                                             pixel_file::SlotsOffset()) +
         slot;
}

void PixelFileWriter::Publish(std::uint32_t slot, const WindowPicture& picture) {
  pixel_file::Slot* target = slot_at(slot);
  // The buffer readers are not sent to: a reader still copying the
  // published one has a whole picture's time to finish.
  const std::uint32_t index = 1 - target->published.load(std::memory_order_relaxed);
  pixel_file::BufferHeader& buffer = target->buffers[index];
  const std::uint32_t sequence = buffer.sequence.load(std::memory_order_relaxed);
  // An odd sequence marks the buffer as being written. The fence keeps this store ahead of the
  // picture's stores, so a reader that checks the sequence sees it.
  buffer.sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  // Larger pictures are cut, not scaled: a 1000-wide picture in an 800-wide file keeps its left
  // 800 columns.
  const std::uint32_t width = std::min(picture.width, header()->max_width);
  const std::uint32_t height = std::min(picture.height, header()->max_height);
  buffer.kind = picture.kind;
  buffer.x = picture.x;
  buffer.y = picture.y;
  buffer.width = width;
  buffer.height = height;
  auto* pixels = static_cast<std::uint8_t*>(memory_) + pixel_file::PixelOffset(*header(), slot, index);
  // Rows are written packed at 4 bytes per pixel while the source steps by its own stride, so 800
  // columns copy 3200 bytes per row whatever the source's padding.
  const std::size_t row = std::size_t{width} * 4;
  for (std::uint32_t y = 0; y < height; ++y) {
    std::memcpy(pixels + y * row, picture.pixels + y * picture.stride, row);
  }
  // The sequence is even again, and released before the index switches, so a reader sent to this
  // buffer finds its finished pixels.
  buffer.sequence.store(sequence + 2, std::memory_order_release);
  target->published.store(index, std::memory_order_release);
}

void PixelFileWriter::Clear(std::uint32_t slot) {
  // With a height of 0 the copy loop never runs, so the null pixel pointer is never read.
  Publish(slot, WindowPicture{pixel_file::kNoWindow, 0, 0, 0, 0, nullptr, 0});
}

}  // namespace pixel_helper
