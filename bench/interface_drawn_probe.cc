// Waits until the X screen ($DISPLAY) shows a pixel of the interface page's
// logo (its blue), looking every 20 ms, then ends with 0. Built and run by
// scripts/bench-startup.sh, natively, to see when a start has drawn the
// interface.
//
//   interface_drawn_probe

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <unistd.h>

#include <cstdio>

namespace {

// A look that fails (the screen changing size while Wine starts) is
// repeated at the next look.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

// The logo's blue, in every shade its gradient and its edges take.
bool IsLogoBlue(unsigned long pixel) {
  const unsigned red = (pixel >> 16) & 0xff, green = (pixel >> 8) & 0xff, blue = pixel & 0xff;
  return red < 0x40 && green >= 0x50 && green <= 0xb0 && blue >= 0x90;
}

bool ShowsLogo(Display* display) {
  const Window root = DefaultRootWindow(display);
  XWindowAttributes screen{};
  XGetWindowAttributes(display, root, &screen);
  XImage* image = XGetImage(display, root, 0, 0, screen.width, screen.height, AllPlanes, ZPixmap);
  if (!image) return false;
  bool found = false;
  for (int y = 0; y < image->height && !found; ++y) {
    for (int x = 0; x < image->width && !found; ++x) found = IsLogoBlue(XGetPixel(image, x, y));
  }
  XDestroyImage(image);
  return found;
}

}  // namespace

int main() {
  Display* display = XOpenDisplay(nullptr);
  if (!display) {
    std::fprintf(stderr, "interface_drawn_probe: cannot open the display\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  while (!ShowsLogo(display)) usleep(20000);
  XCloseDisplay(display);
  return 0;
}
