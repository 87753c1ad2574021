#ifndef CEF_PIXEL_HELPER_X_RESOURCES_H_
#define CEF_PIXEL_HELPER_X_RESOURCES_H_

// Owners of the X resources the pixel helper holds: each frees its resource
// when it goes.

#include <X11/Xlib.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/Xdamage.h>

#include <memory>

namespace pixel_helper {

struct DisplayCloser {
  void operator()(Display* display) const { XCloseDisplay(display); }
};
using DisplayConnection = std::unique_ptr<Display, DisplayCloser>;

// A window's damage object: tells when and what of the window changed.
class WindowDamage {
 public:
  WindowDamage(Display* display, Window window);
  ~WindowDamage();
  WindowDamage(const WindowDamage&) = delete;
  WindowDamage& operator=(const WindowDamage&) = delete;
  Damage get() const { return damage_; }

 private:
  Display* display_;
  Damage damage_;
};

// The off-screen pixmap that holds a redirected window's pixels, named
// anew whenever the window is mapped or resized.
class WindowPixmap {
 public:
  WindowPixmap(Display* display, Window window);
  ~WindowPixmap();
  WindowPixmap(const WindowPixmap&) = delete;
  WindowPixmap& operator=(const WindowPixmap&) = delete;
  Pixmap get() const { return pixmap_; }

 private:
  Display* display_;
  Pixmap pixmap_;
};

// A window of the helper's own, never mapped: it owns and asks for
// selections.
class HiddenWindow {
 public:
  // Hears of changes of its own properties (PropertyNotify).
  explicit HiddenWindow(Display* display);
  ~HiddenWindow();
  HiddenWindow(const HiddenWindow&) = delete;
  HiddenWindow& operator=(const HiddenWindow&) = delete;
  Window get() const { return window_; }

 private:
  Display* display_;
  Window window_;
};

// An image in X shared memory that the server fills (XShmGetImage).
class SharedImage {
 public:
  // Empty (get() null) when the server cannot share memory with us.
  SharedImage(Display* display, Visual* visual, int depth, int width, int height);
  ~SharedImage();
  SharedImage(const SharedImage&) = delete;
  SharedImage& operator=(const SharedImage&) = delete;
  XImage* get() const { return image_; }

 private:
  Display* display_;
  XShmSegmentInfo segment_{};
  XImage* image_ = nullptr;
  bool attached_ = false;
};

}  // namespace pixel_helper

#endif  // CEF_PIXEL_HELPER_X_RESOURCES_H_
