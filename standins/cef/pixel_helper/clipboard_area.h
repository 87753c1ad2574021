#ifndef CEF_PIXEL_HELPER_CLIPBOARD_AREA_H_
#define CEF_PIXEL_HELPER_CLIPBOARD_AREA_H_

// Writing and reading a clipboard area of the pixel file
// (pixel_file_layout.h): one thread of one side writes an area, the other
// side reads it whole or not at all.

#include <atomic>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "pixel_file_layout.h"

namespace pixel_file {

// A copy as read from an area: its sequence number and its text (nothing
// when the clipboard holds no text).
struct ClipboardCopy {
  std::uint32_t sequence = 0;
  std::optional<std::string> text;
};

// Publishes |text| (UTF-8) in |area| as a new copy; text longer than the
// area holds is published as no text. Returns the copy's sequence number.
inline std::uint32_t PublishClipboard(ClipboardArea& area, std::optional<std::string_view> text) {
  if (text && text->size() > kClipboardTextBytes) text.reset();
  const std::uint32_t sequence = area.sequence.load(std::memory_order_relaxed);
  area.sequence.store(sequence + 1, std::memory_order_relaxed);
  std::atomic_thread_fence(std::memory_order_release);
  area.content = text ? kText : kNoText;
  area.bytes = text ? static_cast<std::uint32_t>(text->size()) : 0;
  if (text) std::memcpy(area.text, text->data(), text->size());
  area.sequence.store(sequence + 2, std::memory_order_release);
  return sequence + 2;
}

// The sequence number of |area|'s newest copy (odd while one is written).
inline std::uint32_t ClipboardSequence(const ClipboardArea& area) {
  return area.sequence.load(std::memory_order_acquire);
}

// |area|'s copy, or nothing while it is being written (read it again later).
inline std::optional<ClipboardCopy> ReadClipboard(const ClipboardArea& area) {
  const std::uint32_t before = area.sequence.load(std::memory_order_acquire);
  if (before & 1) return std::nullopt;
  ClipboardCopy copy{before, std::nullopt};
  // What is read while the writer changes it may be anything: never read
  // beyond the area.
  const std::uint32_t bytes = area.bytes;
  if (area.content == kText && bytes <= kClipboardTextBytes) {
    copy.text.emplace(area.text, bytes);
  }
  std::atomic_thread_fence(std::memory_order_acquire);
  if (area.sequence.load(std::memory_order_relaxed) != before) return std::nullopt;
  return copy;
}

}  // namespace pixel_file

#endif  // CEF_PIXEL_HELPER_CLIPBOARD_AREA_H_
