/*
 * RAII owners of X resources: each constructor takes one resource (a damage object, a composite
 * pixmap, a hidden window, a shared-memory image) and its destructor gives it back. SharedImage is
 * the one that checks each of its steps. It leaves get() null when the image, the segment, the
 * mapping or the server's attach fails, and its destructor undoes only the steps that took place.
 */
#include "x_resources.h"

#include <X11/extensions/Xcomposite.h>
#include <X11/Xutil.h>
#include <sys/ipc.h>
#include <sys/shm.h>

namespace pixel_helper {

WindowDamage::WindowDamage(Display* display, Window window)
    : display_(display), damage_(XDamageCreate(display, window, XDamageReportNonEmpty)) {}

WindowDamage::~WindowDamage() { XDamageDestroy(display_, damage_); }

WindowPixmap::WindowPixmap(Display* display, Window window)
    : display_(display), pixmap_(XCompositeNameWindowPixmap(display, window)) {}

WindowPixmap::~WindowPixmap() { XFreePixmap(display_, pixmap_); }

// The window sits at -10,-10 at 1x1 and this code never maps it; it listens only for its own
// property changes.
HiddenWindow::HiddenWindow(Display* display)
    : display_(display),
      window_(XCreateSimpleWindow(display, DefaultRootWindow(display), -10, -10, 1, 1, 0, 0, 0)) {
  XSelectInput(display, window_, PropertyChangeMask);
}

HiddenWindow::~HiddenWindow() { XDestroyWindow(display_, window_); }

SharedImage::SharedImage(Display* display, Visual* visual, int depth, int width, int height)
    : display_(display) {
  XImage* image =
      XShmCreateImage(display, visual, static_cast<unsigned>(depth), ZPixmap, nullptr, &segment_,
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
  if (!image) return;
  // One segment holds exactly one image, sized from the image's own row stride: for example, 400
  // bytes per line at a height of 50 gives 20000 bytes.
  segment_.shmid = shmget(IPC_PRIVATE, static_cast<size_t>(image->bytes_per_line) * height,
                          IPC_CREAT | 0600);
  if (segment_.shmid < 0) {
    XDestroyImage(image);
    return;
  }
  segment_.shmaddr = static_cast<char*>(shmat(segment_.shmid, nullptr, 0));
  // Marked for removal now: it goes once both sides have detached, even if
  // this process is killed.
  shmctl(segment_.shmid, IPC_RMID, nullptr);
  // shmat reports failure as the address -1, not as null, which is why this and the destructor
  // test for it.
  if (segment_.shmaddr == reinterpret_cast<char*>(-1)) {
    XDestroyImage(image);
    return;
  }
  image->data = segment_.shmaddr;
  segment_.readOnly = False;
  attached_ = XShmAttach(display, &segment_);
  // Waits until the server has handled the attach request, so that attached_ is settled before the
  // image is handed out.
  XSync(display, False);
  if (!attached_) {
    // The data pointer is cleared so that XDestroyImage does not free the shared segment. The
    // segment is still detached by the destructor, because shmaddr stays set.
    image->data = nullptr;
    XDestroyImage(image);
    return;
  }
  image_ = image;
}

SharedImage::~SharedImage() {
  if (attached_) XShmDetach(display_, &segment_);
  if (image_) {
    image_->data = nullptr;  // the segment is not XDestroyImage's to free
    XDestroyImage(image_);
  }
  // This also covers a constructor that failed after shmat succeeded, since shmaddr then holds a
  // valid mapping.
  if (segment_.shmaddr && segment_.shmaddr != reinterpret_cast<char*>(-1)) shmdt(segment_.shmaddr);
}

}  // namespace pixel_helper
