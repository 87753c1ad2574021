// Measures the engine behind a whole browser process (the runtime with
// Debian's chromium, the main window and an interface page of the
// benchmark's own): "hello" round trips per second from the page's own
// JavaScript through the bridge; the frames per second painted into the
// interface browser's render widget at 1280x800 while the page changes its
// colour every frame, and while it scrolls a long page of text; and the
// time from a load asked for to its page drawn on the screen, for a small
// and a heavy page, as page_drawn_probe (at PROBE_PORT) sees the screen.
// scripts/bench-engine.sh starts the engine, the probe and the page's
// server. With a pixel file (the pixel helper's, as a Windows path) pages
// are painted from the engine's windows instead of its screencast.
//
//   engine_bench ENGINE_URL PAGE_URL PROBE_PORT [ROUNDS [PIXEL_FILE]]
//   (default 2000 round trips)

#include <winsock2.h>
#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <optional>
#include <string>

#include "browser/test_browser_process.h"
#include "common/string_util.h"
#include "include/test/cef_test_engine.h"

namespace {

using Clock = std::chrono::steady_clock;

// Only a guard against a hang.
constexpr int kWaitMs = 120000;
constexpr int kPaintSeconds = 5;

std::string Evaluate(CefRefPtr<CefBrowser> browser, const std::string& expression) {
  return cef_test::EvaluateInPage(browser, nullptr, expression, kWaitMs).value_or("");
}

// The loaded pages, and the colour of the square each draws at the centre
// of its view once its whole document is there (bench/engine_page/).
struct LoadedPage {
  const char* name;
  const char* drawn_colour;
};
constexpr LoadedPage kLoadedPages[] = {{"small.html", "1f8a70"}, {"heavy.html", "7a1fa2"}};

// A connection to page_drawn_probe, which times how long the screen takes to
// show a colour at a point.
class DrawnProbe {
 public:
  explicit DrawnProbe(int port) {
    WSADATA data{};
    if (WSAStartup(MAKEWORD(2, 2), &data) != 0) return;
    started_ = true;
    socket_ = ::socket(AF_INET, SOCK_STREAM, IPPROTO_TCP);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(static_cast<u_short>(port));
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    u_long no_wait = 1;
    if (socket_ == INVALID_SOCKET ||
        connect(socket_, reinterpret_cast<sockaddr*>(&address), sizeof(address)) != 0 ||
        ioctlsocket(socket_, FIONBIO, &no_wait) != 0) {
      Close();
    }
  }
  ~DrawnProbe() {
    Close();
    if (started_) WSACleanup();
  }
  DrawnProbe(const DrawnProbe&) = delete;
  DrawnProbe& operator=(const DrawnProbe&) = delete;

  bool connected() const { return socket_ != INVALID_SOCKET; }
  // Starts the probe's clock: it answers once the screen shows |colour|
  // (RRGGBB) at |point|.
  bool Ask(POINT point, const char* colour) {
    const std::string line =
        std::to_string(point.x) + " " + std::to_string(point.y) + " " + colour + "\n";
    return send(socket_, line.data(), static_cast<int>(line.size()), 0) ==
           static_cast<int>(line.size());
  }
  // The probe's milliseconds, once it has answered (negative: never shown).
  std::optional<double> Answer() {
    char buffer[64];
    const int read = recv(socket_, buffer, sizeof(buffer), 0);
    if (read > 0) received_.append(buffer, static_cast<std::size_t>(read));
    const std::size_t end = received_.find('\n');
    if (end == std::string::npos) return std::nullopt;
    const double ms = std::atof(received_.substr(0, end).c_str());
    received_.erase(0, end + 1);
    return ms;
  }

 private:
  void Close() {
    if (socket_ != INVALID_SOCKET) closesocket(socket_);
    socket_ = INVALID_SOCKET;
  }

  bool started_ = false;
  SOCKET socket_ = INVALID_SOCKET;
  std::string received_;
};

}  // namespace

int main(int argc, char** argv) {
  if (argc < 4) return 2;
  const int rounds = argc > 4 ? std::atoi(argv[4]) : 2000;
  if (rounds <= 0) return 2;
  DrawnProbe probe(std::atoi(argv[3]));
  if (!probe.connected()) {
    std::fprintf(stderr, "engine_bench: no page_drawn_probe at port %s\n", argv[3]);
    return 1;
  }
  std::wstring switches = L"--tavrin-test-window-size=1280x800 --engine-devtools-url=" +
                         Utf8ToWide(argv[1]) + L" --tavrin-ui-url=" + Utf8ToWide(argv[2]);
  if (argc > 5) switches += L" --engine-pixels=" + Utf8ToWide(argv[5]);
  TestBrowserProcess process;
  if (!process.Start(switches)) {
    std::fprintf(stderr, "engine_bench: the browser did not start\n");
    return 1;
  }
  CefRefPtr<CefBrowser> ui = process.ui_browser();
  if (!cef_test::RunUntil([&] { return Evaluate(ui, "typeof window.bench") == "\"object\""; },
                          kWaitMs)) {
    std::fprintf(stderr, "engine_bench: the page did not load\n");
    return 1;
  }

  const std::string per_second =
      Evaluate(ui, "window.bench.roundTrips(" + std::to_string(rounds) + ")");
  std::printf("hello round trips (page script, engine)  %10.0f /s\n",
              std::atof(per_second.c_str()));

  HWND widget = ui->GetHost()->GetWindowHandle();
  RECT area = {};
  GetClientRect(widget, &area);
  // The frames painted per second while the page runs |start|.
  const auto paint_rate = [&](const std::string& start) {
    Evaluate(ui, start + ", true");
    // The first frames settle the screencast's pace.
    const int settled = cef_test::EngineFramesShown(ui) + 10;
    cef_test::RunUntil([&] { return cef_test::EngineFramesShown(ui) >= settled; }, kWaitMs);
    const int first = cef_test::EngineFramesShown(ui);
    const Clock::time_point begin = Clock::now();
    cef_test::RunUntil([] { return false; }, kPaintSeconds * 1000);
    const double seconds = std::chrono::duration<double>(Clock::now() - begin).count();
    return (cef_test::EngineFramesShown(ui) - first) / seconds;
  };
  std::printf("frames painted at %ldx%ld, animating   %10.1f /s\n", area.right, area.bottom,
              paint_rate("window.bench.animate()"));
  std::printf("frames painted at %ldx%ld, scrolling   %10.1f /s\n", area.right, area.bottom,
              paint_rate("window.bench.scroll()"));

  // From the load asked for to the page's whole document drawn on the
  // screen, at the centre of the view.
  POINT centre{area.right / 2, area.bottom / 2};
  ClientToScreen(widget, &centre);
  const std::string base = std::string(argv[2]).substr(0, std::string(argv[2]).rfind('/') + 1);
  for (const LoadedPage& page : kLoadedPages) {
    if (!probe.Ask(centre, page.drawn_colour)) return 1;
    ui->GetMainFrame()->LoadURL(base + page.name);
    std::optional<double> drawn;
    cef_test::RunUntil(
        [&] {
          if (!drawn) drawn = probe.Answer();
          return drawn && !ui->IsLoading() &&
                 ui->GetMainFrame()->GetURL().ToString() == base + page.name;
        },
        kWaitMs);
    std::printf("load to drawn, %-10s                %10.0f ms\n", page.name, drawn.value_or(-1));
  }

  ui = nullptr;
  const bool ended = process.CloseAsUserAndRunLoop();
  process.Shutdown();
  return ended ? 0 : 1;
}
