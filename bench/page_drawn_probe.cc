// Times how long a page takes to be drawn on the X screen ($DISPLAY), the
// same way for every browser the engine benchmark compares: a client asks
// for a pixel's colour at a point of the screen just before it asks for a
// load, and the answer comes once the screen shows that colour there. The
// time runs from the request's arrival to the first look at the screen that
// finds the colour; the screen is looked at on every change the X server
// reports for it (Damage), not on a timer. Built and run natively by
// scripts/bench-engine.sh.
//
//   page_drawn_probe PORT_FILE
//
// Listens on 127.0.0.1 at a port of its own choosing, which it writes to
// PORT_FILE, and serves one connection at a time. Each request is a line
// "X Y RRGGBB" (screen pixels, the colour in hex; each channel may be off by
// up to 8, as a JPEG frame's is); the answer is a line with the
// milliseconds, or "-1" when the colour has not come within a minute. Ends
// when its display goes, or on SIGTERM.

#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xdamage.h>
#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

namespace {

using Clock = std::chrono::steady_clock;

constexpr auto kGiveUp = std::chrono::minutes(1);
constexpr int kChannelSlack = 8;

// A look that fails (the screen changing size) counts as no match.
int IgnoreError(Display*, XErrorEvent*) { return 0; }

struct Request {
  int x = 0;
  int y = 0;
  unsigned long colour = 0;
  Clock::time_point arrived;
};

std::optional<Request> ParseRequest(const std::string& line) {
  Request request;
  char colour[7] = {};
  if (std::sscanf(line.c_str(), "%d %d %6s", &request.x, &request.y, colour) != 3) {
    return std::nullopt;
  }
  request.colour = std::strtoul(colour, nullptr, 16);
  request.arrived = Clock::now();
  return request;
}

bool Shows(Display* display, const Request& request) {
  XImage* image =
      XGetImage(display, DefaultRootWindow(display), request.x, request.y, 1, 1, AllPlanes, ZPixmap);
  if (!image) return false;
  const unsigned long pixel = XGetPixel(image, 0, 0);
  XDestroyImage(image);
  for (int shift : {0, 8, 16}) {
    const int seen = static_cast<int>((pixel >> shift) & 0xff);
    const int wanted = static_cast<int>((request.colour >> shift) & 0xff);
    if (std::abs(seen - wanted) > kChannelSlack) return false;
  }
  return true;
}

void Answer(int client, const std::string& text) {
  const std::string line = text + "\n";
  (void)!write(client, line.data(), line.size());
}

int Listen(const char* port_file) {
  const int listener = socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  socklen_t length = sizeof(address);
  if (listener < 0 || bind(listener, reinterpret_cast<sockaddr*>(&address), length) != 0 ||
      listen(listener, 1) != 0 ||
      getsockname(listener, reinterpret_cast<sockaddr*>(&address), &length) != 0) {
    return -1;
  }
  // Written whole under another name, then moved: a reader never sees half.
  const std::string partial = std::string(port_file) + ".partial";
  FILE* file = std::fopen(partial.c_str(), "w");
  if (!file) return -1;
  std::fprintf(file, "%d\n", ntohs(address.sin_port));
  std::fclose(file);
  if (std::rename(partial.c_str(), port_file) != 0) return -1;
  return listener;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: %s PORT_FILE\n", argv[0]);
    return 2;
  }
  Display* display = XOpenDisplay(nullptr);
  int damage_event = 0, damage_error = 0;
  if (!display || !XDamageQueryExtension(display, &damage_event, &damage_error)) {
    std::fprintf(stderr, "page_drawn_probe: no display with the Damage extension\n");
    return 1;
  }
  XSetErrorHandler(IgnoreError);
  // Every drawing on the screen, whichever window it is in, damages the root.
  const Damage damage = XDamageCreate(display, DefaultRootWindow(display), XDamageReportNonEmpty);
  const int listener = Listen(argv[1]);
  if (listener < 0) {
    std::fprintf(stderr, "page_drawn_probe: cannot listen on loopback\n");
    return 1;
  }
  int client = -1;
  std::string received;
  std::optional<Request> waiting;
  for (;;) {
    XFlush(display);
    pollfd waits[2] = {{ConnectionNumber(display), POLLIN, 0},
                       {client >= 0 ? client : listener, POLLIN, 0}};
    if (!XPending(display) && poll(waits, 2, waiting ? 100 : -1) < 0) continue;
    if (waits[0].revents & (POLLHUP | POLLERR)) return 0;
    if (waits[1].revents) {
      if (client < 0) {
        client = accept4(listener, nullptr, nullptr, SOCK_CLOEXEC);
      } else {
        char buffer[256];
        const ssize_t read_bytes = read(client, buffer, sizeof(buffer));
        if (read_bytes <= 0) {
          close(client);
          client = -1;
          received.clear();
          waiting.reset();
        } else {
          received.append(buffer, static_cast<std::size_t>(read_bytes));
        }
      }
    }
    bool look = false;
    for (std::size_t end; !waiting && (end = received.find('\n')) != std::string::npos;) {
      waiting = ParseRequest(received.substr(0, end));
      received.erase(0, end + 1);
      if (!waiting) Answer(client, "-1");
      look = true;  // the screen as it stands when the request comes
    }
    while (XPending(display)) {
      XEvent event;
      XNextEvent(display, &event);
      if (event.type == damage_event + XDamageNotify) {
        XDamageSubtract(display, damage, None, None);
        look = true;
      }
    }
    if (!waiting) continue;
    if (look && Shows(display, *waiting)) {
      const double ms =
          std::chrono::duration<double, std::milli>(Clock::now() - waiting->arrived).count();
      char text[32];
      std::snprintf(text, sizeof(text), "%.1f", ms);
      Answer(client, text);
      waiting.reset();
    } else if (Clock::now() - waiting->arrived > kGiveUp) {
      Answer(client, "-1");
      waiting.reset();
    }
  }
}
