#ifndef CEF_PIXEL_HELPER_WINDOW_CAPTURE_H_
#define CEF_PIXEL_HELPER_WINDOW_CAPTURE_H_

#include <X11/Xlib.h>

#include <cstdint>
#include <memory>

#include "pixel_file_writer.h"
#include "x_resources.h"

namespace pixel_helper {

// One mapped top-level window whose pixels go to a slot of the pixel file:
// its damage tells when it changed, its composite pixmap holds its pixels
// even where other windows cover it or it lies off the screen.
class WindowCapture {
 public:
  WindowCapture(Display* display, Window window, std::uint32_t slot);
  WindowCapture(const WindowCapture&) = delete;
  WindowCapture& operator=(const WindowCapture&) = delete;

  std::uint32_t slot() const { return slot_; }
  Damage damage() const { return damage_.get(); }
  // Whether this is a page's window (not a popup) placed at (|x|, |y|).
  bool IsPageWindowAt(int x, int y) const {
    return kind_ == pixel_file::kPageWindow && x == x_ && y == y_;
  }
  // The window moved or changed its size.
  void Configure(int x, int y, int width, int height);
  // Reads the window's pixels and publishes them. A window that cannot be
  // read (it is going) publishes nothing; its unmapping frees its slot.
  void Capture(PixelFileWriter& file);

 private:
  Display* display_;
  Window window_;
  std::uint32_t slot_;
  pixel_file::WindowKind kind_;
  Visual* visual_;
  int depth_;
  int x_, y_, width_, height_;
  WindowDamage damage_;
  std::unique_ptr<WindowPixmap> pixmap_;  // named when first read after a resize
  std::unique_ptr<SharedImage> image_;    // of the window's size
};

}  // namespace pixel_helper

#endif  // CEF_PIXEL_HELPER_WINDOW_CAPTURE_H_
