// The pixel helper: a native Linux program beside the engine's headful
// chromium on its own X display. It redirects every top-level window of that
// display off the screen (Composite), learns when each changes (Damage),
// reads its pixels through X shared memory and publishes them in a shared
// file that the runtime under Wine maps (pixel_file_layout.h). It also makes
// the pointer's moves, presses and wheel turns the runtime asks for in that
// file, for the engine's popup windows, and makes the engine's clipboard one
// with the system's through it (x_clipboard.h).
//
// Usage: tavrin_pixel_helper FILE SLOTS MAX_WIDTH MAX_HEIGHT
// (the X display is $DISPLAY). Runs until SIGTERM or SIGINT, or until the
// display goes; the file is removed when it ends.

#include <X11/Xlib.h>
#include <X11/extensions/Xcomposite.h>
#include <X11/extensions/Xdamage.h>
#include <X11/extensions/Xfixes.h>
#include <X11/extensions/XShm.h>
#include <X11/extensions/XTest.h>
#include <poll.h>
#include <signal.h>
#include <sys/signalfd.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <map>
#include <optional>
#include <memory>
#include <set>
#include <string>

#include "pixel_file_writer.h"
#include "pointer_queue_follower.h"
#include "window_capture.h"
#include "x_clipboard.h"
#include "x_resources.h"

namespace pixel_helper {
namespace {

// How often the pointer queue is looked at while the display is quiet.
constexpr int kPointerLookMs = 10;

// Errors about windows that went while we read them are expected.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

class Helper {
 public:
  Helper(Display* display, PixelFileWriter& file, int damage_event)
      : display_(display), file_(file), damage_event_(damage_event) {}

  void AddExisting() {
    XGrabServer(display_);
    Window root_return = 0, parent = 0;
    Window* children = nullptr;
    unsigned count = 0;
    if (XQueryTree(display_, DefaultRootWindow(display_), &root_return, &parent, &children,
                   &count)) {
      for (unsigned i = 0; i < count; ++i) Add(children[i]);
      XFree(children);
    }
    XUngrabServer(display_);
  }

  void Handle(const XEvent& event) {
    switch (event.type) {
      case MapNotify:
        Add(event.xmap.window);
        break;
      case UnmapNotify:
        Remove(event.xunmap.window);
        break;
      case DestroyNotify:
        Remove(event.xdestroywindow.window);
        break;
      case ConfigureNotify:
        if (auto found = windows_.find(event.xconfigure.window); found != windows_.end()) {
          found->second->Configure(event.xconfigure.x, event.xconfigure.y, event.xconfigure.width,
                                   event.xconfigure.height);
          changed_.insert(event.xconfigure.window);
        }
        break;
      default:
        if (event.type == damage_event_ + XDamageNotify) {
          const auto& damage = reinterpret_cast<const XDamageNotifyEvent&>(event);
          XDamageSubtract(display_, damage.damage, None, None);
          if (windows_.contains(damage.drawable)) changed_.insert(damage.drawable);
        }
    }
  }

  // Makes the pointer events the runtime has asked for since the last call:
  // the pointer goes to each event's point, and the button goes down or up
  // or the wheel turns there. After a release, and when the runtime's
  // pointer leaves the popups, the pointer leaves every window (to the
  // screen's far corner, where no window lies), so that the engine's pages,
  // whose pointer comes over the protocol, see no other. A size for a page
  // window, queued among them, is given in its turn.
  void MakePointerEvents() {
    for (const pixel_file::PointerEvent& event : pointer_.Take(file_.pointer_queue())) {
      if (event.kind == pixel_file::kResize) {
        ResizePageWindowAt(event.x, event.y, event.width, event.height);
        continue;
      }
      if (event.kind == pixel_file::kLeave) {
        LeaveWindows();
        continue;
      }
      XTestFakeMotionEvent(display_, -1, event.x, event.y, CurrentTime);
      switch (event.kind) {
        case pixel_file::kPress:
        case pixel_file::kRelease:
          XTestFakeButtonEvent(display_, 1, event.kind == pixel_file::kPress, CurrentTime);
          if (event.kind == pixel_file::kRelease) LeaveWindows();
          break;
        default:
          break;
      }
    }
  }

  // Gives the page window placed at (|x|, |y|) a new size. With no window
  // manager on this display the engine takes the size as it comes, also
  // for a window it holds fullscreen, which the protocol cannot resize.
  void ResizePageWindowAt(int x, int y, std::uint32_t width, std::uint32_t height) {
    for (const auto& [window, capture] : windows_) {
      if (capture->IsPageWindowAt(x, y)) XResizeWindow(display_, window, width, height);
    }
  }

  // Moves the pointer off every window (to the screen's far corner, where
  // no window lies): the engine takes a pointer over one of its windows
  // for the user's.
  void LeaveWindows() {
    XTestFakeMotionEvent(display_, -1, DisplayWidth(display_, DefaultScreen(display_)) - 1,
                         DisplayHeight(display_, DefaultScreen(display_)) - 1, CurrentTime);
  }

  // Publishes every window that changed since the last call.
  void CaptureChanged() {
    for (Window window : changed_) {
      if (auto found = windows_.find(window); found != windows_.end()) {
        found->second->Capture(file_);
      }
    }
    changed_.clear();
  }

 private:
  void Add(Window window) {
    if (windows_.contains(window)) return;
    XWindowAttributes attributes{};
    if (!XGetWindowAttributes(display_, window, &attributes)) return;
    // Only what is drawn: mapped windows with pixels (chromium keeps a few
    // tiny or input-only ones).
    if (attributes.c_class != InputOutput || attributes.map_state != IsViewable ||
        attributes.width < 2 || attributes.height < 2) {
      return;
    }
    const std::uint32_t slot = FreeSlot();
    if (slot == file_.slot_count()) return;
    windows_[window] = std::make_unique<WindowCapture>(display_, window, slot);
    changed_.insert(window);
  }

  void Remove(Window window) {
    auto found = windows_.find(window);
    if (found == windows_.end()) return;
    file_.Clear(found->second->slot());
    windows_.erase(found);
    changed_.erase(window);
  }

  std::uint32_t FreeSlot() const {
    std::set<std::uint32_t> used;
    for (const auto& [window, capture] : windows_) used.insert(capture->slot());
    std::uint32_t slot = 0;
    while (slot < file_.slot_count() && used.contains(slot)) ++slot;
    return slot;
  }

  Display* display_;
  PixelFileWriter& file_;
  const int damage_event_;
  std::map<Window, std::unique_ptr<WindowCapture>> windows_;
  std::set<Window> changed_;
  pixel_file::PointerQueueFollower pointer_;
};

int Run(const std::string& path, std::uint32_t slots, std::uint32_t max_width,
        std::uint32_t max_height) {
  DisplayConnection display(XOpenDisplay(nullptr));
  if (!display) {
    std::fprintf(stderr, "pixel helper: cannot open the display\n");
    return 1;
  }
  int event_base = 0, error_base = 0, major = 0, minor = 0;
  int damage_event = 0;
  int xfixes_event = 0;
  Bool shared_pixmaps = False;
  if (!XCompositeQueryExtension(display.get(), &event_base, &error_base) ||
      !XDamageQueryExtension(display.get(), &damage_event, &error_base) ||
      !XShmQueryVersion(display.get(), &major, &minor, &shared_pixmaps) ||
      !XTestQueryExtension(display.get(), &event_base, &error_base, &major, &minor) ||
      !XFixesQueryExtension(display.get(), &xfixes_event, &error_base)) {
    std::fprintf(stderr,
                 "pixel helper: the display lacks Composite, Damage, MIT-SHM, XTEST or XFIXES\n");
    return 1;
  }
  std::optional<PixelFileWriter> file = PixelFileWriter::Create(path, slots, max_width, max_height);
  if (!file) {
    std::fprintf(stderr, "pixel helper: cannot make %s\n", path.c_str());
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  const Window root = DefaultRootWindow(display.get());
  // Every top-level window draws into a pixmap of its own, and none onto
  // the screen: nobody looks at this display but this helper.
  XCompositeRedirectSubwindows(display.get(), root, CompositeRedirectManual);
  XSelectInput(display.get(), root, SubstructureNotifyMask);
  Helper helper(display.get(), *file, damage_event);
  XClipboard clipboard(display.get(), xfixes_event, *file);
  helper.AddExisting();
  // The pointer starts at the screen's centre, where the pages' windows
  // lie: the page under it would get its moves, and its tooltips would be
  // drawn there, wherever the user's pointer is.
  helper.LeaveWindows();

  sigset_t stops;
  sigemptyset(&stops);
  sigaddset(&stops, SIGTERM);
  sigaddset(&stops, SIGINT);
  sigprocmask(SIG_BLOCK, &stops, nullptr);
  const int stop = signalfd(-1, &stops, SFD_CLOEXEC);
  pollfd waits[2] = {{ConnectionNumber(display.get()), POLLIN, 0}, {stop, POLLIN, 0}};
  for (;;) {
    while (XPending(display.get())) {
      XEvent event;
      XNextEvent(display.get(), &event);
      if (!clipboard.Handle(event)) helper.Handle(event);
    }
    helper.MakePointerEvents();
    // Before the pictures: a picture published after a system's copy was
    // written comes after that copy was taken.
    clipboard.FollowSystem();
    helper.CaptureChanged();
    XFlush(display.get());
    if (XPending(display.get())) continue;
    // The runtime cannot wake this process: its pointer events and its
    // clipboard's copies are looked for at least this often.
    if (poll(waits, 2, kPointerLookMs) < 0) continue;
    if (waits[1].revents) break;
    if (waits[0].revents & (POLLHUP | POLLERR)) break;
  }
  close(stop);
  return 0;
}

}  // namespace
}  // namespace pixel_helper

int main(int argc, char** argv) {
  if (argc != 5) {
    std::fprintf(stderr, "usage: %s FILE SLOTS MAX_WIDTH MAX_HEIGHT\n", argv[0]);
    return 2;
  }
  const auto number = [](const char* text) {
    return static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10));
  };
  return pixel_helper::Run(argv[1], number(argv[2]), number(argv[3]), number(argv[4]));
}
