#ifndef CEF_PIXEL_HELPER_PIXEL_FILE_LAYOUT_H_
#define CEF_PIXEL_HELPER_PIXEL_FILE_LAYOUT_H_

// The shared-memory file through which the pixel helper (a native Linux
// program) hands the engine's window pixels to the runtime (under Wine).
// Both sides include this header; it holds only fixed-size types.
//
// The file is a header, then |slot_count| slots, then the pixels: each slot
// has two buffers of |max_width| x |max_height| BGRA pixels. The helper writes
// a window's new picture into the buffer that is not published, then
// publishes it. Each buffer is guarded by a sequence number (a seqlock): odd
// while the helper writes it. A reader copies a buffer and keeps the copy only
// when the sequence number was even before and unchanged after, so a picture
// that was being written is never shown.
//
// Between the header and the slots lies the pointer queue, the one thing the
// runtime writes: what the helper makes of the pointer on the engine's screen
// (through the X server's test input) for the popups the engine shows as
// windows of their own (a <select>'s list), which the protocol's input does
// not reach: presses and releases of the mouse's first button, wheel turns,
// and where the pointer rests between them. In the same queue come the
// sizes the runtime gives page windows that the protocol cannot resize: a
// page's window while the engine holds the page fullscreen, which the
// protocol's resizing would end.
//
// After the pointer queue come the two clipboard areas, which make the
// engine's clipboard (the CLIPBOARD selection of its X display) and the
// system's (Windows') one: the helper publishes in the first what the engine
// copied, the runtime in the second what the system's clipboard took
// (clipboard_area.h).

#include <atomic>
#include <cstddef>
#include <cstdint>

namespace pixel_file {

inline constexpr std::uint32_t kMagic = 0x54504958;  // "XIPT"
inline constexpr std::uint32_t kVersion = 5;

// What a slot's window is.
enum WindowKind : std::uint32_t {
  kNoWindow = 0,    // the slot is free, or its window has gone
  kPageWindow = 1,  // an engine window holding one page
  kPopupWindow = 2, // a window the engine draws over another (a <select>'s list)
};

struct Header {
  std::uint32_t magic;
  std::uint32_t version;
  std::uint32_t slot_count;
  std::uint32_t max_width;
  std::uint32_t max_height;
  std::uint32_t reserved[3];
};

// One picture of a window, as it stood when the helper read it.
struct BufferHeader {
  std::atomic<std::uint32_t> sequence;  // odd while being written
  std::uint32_t kind;                   // WindowKind
  std::int32_t x;                       // the window's place on the X screen
  std::int32_t y;
  std::uint32_t width;  // the picture's size, at most max_width x max_height
  std::uint32_t height;
};

struct Slot {
  std::atomic<std::uint32_t> published;  // the buffer (0 or 1) to read
  std::uint32_t reserved;
  BufferHeader buffers[2];
};

enum PointerKind : std::uint32_t {
  kPress = 1,    // moves the pointer to the point and presses there
  kRelease = 2,  // moves the pointer to the point, releases, and moves it off every window
  kMove = 3,     // moves the pointer to the point
  kLeave = 4,    // moves the pointer off every window
  kResize = 5,   // not the pointer: the page window placed at the point takes the event's size
};

struct PointerEvent {
  std::int32_t x;  // on the X screen
  std::int32_t y;
  std::uint32_t kind;  // PointerKind
  std::uint32_t width;   // with kResize, in the X screen's pixels
  std::uint32_t height;
  std::uint32_t reserved;
};

// Where the pointer rests (kMove or kLeave): only the newest place counts,
// so it is one record, not a queue of them, and a fast pointer cannot fill
// the queue. The runtime makes |sequence| odd, writes the rest, then makes
// it even (a seqlock); |after| is the queue's |written| then: the place
// comes after those events, and an event queued later comes after it.
struct PointerPlace {
  std::atomic<std::uint32_t> sequence;
  std::uint32_t after;
  PointerEvent event;
};

// The runtime writes event number n into events[n % kPointerEvents], then
// sets |written| to n + 1; the helper makes every event it has not made yet,
// then the pointer's place when no event came after it.
inline constexpr std::uint32_t kPointerEvents = 16;
struct PointerQueue {
  std::atomic<std::uint32_t> written;
  std::uint32_t reserved;
  PointerEvent events[kPointerEvents];
  PointerPlace place;
};

// What a clipboard holds, as one side hands it to the other: text (UTF-8,
// at most kClipboardTextBytes of it), or none (the clipboard was emptied,
// holds something else, or text too long for the area). The one side that
// writes an area makes |sequence| odd, writes the rest, then makes it even
// (a seqlock); every copy it publishes so has a new even number.
inline constexpr std::uint32_t kClipboardTextBytes = 128 * 1024;
enum ClipboardContent : std::uint32_t {
  kNoText = 0,
  kText = 1,
};
struct ClipboardArea {
  std::atomic<std::uint32_t> sequence;
  std::uint32_t content;  // ClipboardContent
  std::uint32_t bytes;    // of |text|, with kText
  std::uint32_t reserved;
  char text[kClipboardTextBytes];
};

static_assert(std::atomic<std::uint32_t>::is_always_lock_free);
static_assert(sizeof(Header) == 32);
static_assert(sizeof(BufferHeader) == 24);
static_assert(sizeof(Slot) == 56);
static_assert(sizeof(PointerPlace) == 32);
static_assert(sizeof(PointerQueue) == 8 + 24 * kPointerEvents + 32);
static_assert(sizeof(ClipboardArea) == 16 + kClipboardTextBytes);

inline std::size_t BufferBytes(const Header& header) {
  return std::size_t{header.max_width} * header.max_height * 4;
}
inline std::size_t PointerQueueOffset() { return sizeof(Header); }
// What the engine copied: the helper writes it.
inline std::size_t EngineClipboardOffset() { return sizeof(Header) + sizeof(PointerQueue); }
// What the system's clipboard took: the runtime writes it.
inline std::size_t SystemClipboardOffset() {
  return EngineClipboardOffset() + sizeof(ClipboardArea);
}
inline std::size_t SlotsOffset() { return SystemClipboardOffset() + sizeof(ClipboardArea); }
inline std::size_t PixelsOffset(std::uint32_t slot_count) {
  // Pixels start on a page boundary.
  const std::size_t end = SlotsOffset() + std::size_t{slot_count} * sizeof(Slot);
  return (end + 4095) / 4096 * 4096;
}
inline std::size_t PixelOffset(const Header& header, std::uint32_t slot, std::uint32_t buffer) {
  return PixelsOffset(header.slot_count) + (std::size_t{slot} * 2 + buffer) * BufferBytes(header);
}
inline std::size_t FileBytes(const Header& header) {
  return PixelOffset(header, header.slot_count, 0);
}

}  // namespace pixel_file

#endif  // CEF_PIXEL_HELPER_PIXEL_FILE_LAYOUT_H_
