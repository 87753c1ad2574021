/*
 * Tracks one top-level window's place, size and kind, and copies its composite pixmap through a
 * shared X image into the pixel file. Configure keeps the position current and drops the pixmap
 * and image when the size changes. Capture makes them again at the current size before reading.
 */
#include "window_capture.h"

#include <X11/Xutil.h>
#include <X11/extensions/XShm.h>

namespace pixel_helper {
namespace {

XWindowAttributes AttributesOf(Display* display, Window window) {
  XWindowAttributes attributes{};
  XGetWindowAttributes(display, window, &attributes);
  return attributes;
}

}  // namespace

WindowCapture::WindowCapture(Display* display, Window window, std::uint32_t slot)
    : display_(display), window_(window), slot_(slot), damage_(display, window) {
  const XWindowAttributes attributes = AttributesOf(display, window);
  // Windows that bypass the window manager (override-redirect) count as popups, and all others as
  // page windows.
  kind_ = attributes.override_redirect ? pixel_file::kPopupWindow : pixel_file::kPageWindow;
  visual_ = attributes.visual;
  depth_ = attributes.depth;
  x_ = attributes.x;
  y_ = attributes.y;
  width_ = attributes.width;
  height_ = attributes.height;
}

void WindowCapture::Configure(int x, int y, int width, int height) {
  x_ = x;
  y_ = y;
  // A move alone keeps the pixmap and image, which are still the window's size.
  if (width != width_ || height != height_) {
    width_ = width;
    height_ = height;
    pixmap_.reset();
    image_.reset();
  }
}

void WindowCapture::Capture(PixelFileWriter& file) {
  if (width_ <= 0 || height_ <= 0) return;
  if (!pixmap_) pixmap_ = std::make_unique<WindowPixmap>(display_, window_);
  if (!image_) image_ = std::make_unique<SharedImage>(display_, visual_, depth_, width_, height_);
  XImage* image = image_->get();
  // Publish copies 4 bytes per pixel, so images in any other pixel format are not published.
  if (!image || image->bits_per_pixel != 32) return;
  if (!XShmGetImage(display_, pixmap_->get(), image, 0, 0, AllPlanes)) return;
  file.Publish(slot_, WindowPicture{kind_, x_, y_, static_cast<std::uint32_t>(width_),
                                    static_cast<std::uint32_t>(height_),
                                    reinterpret_cast<const std::uint8_t*>(image->data),
                                    static_cast<std::size_t>(image->bytes_per_line)});
}

}  // namespace pixel_helper
