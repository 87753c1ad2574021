// Measures the engine behind a whole browser process (the runtime with
// Debian's chromium, the main window and an interface page of the
// benchmark's own): "hello" round trips per second from the page's own
// JavaScript through the bridge; the frames per second painted into the
// interface browser's render widget at 1280x800 while the page changes its
// colour every frame, and while it scrolls a long page of text; and the
// time from a load asked for to its page painted, for a small and a heavy
// page. scripts/bench-engine.sh starts the engine and the page's server.
// With a pixel file (the pixel helper's, as a Windows path) pages are
// painted from the engine's windows instead of its screencast.
//
//   engine_bench ENGINE_URL PAGE_URL [ROUNDS [PIXEL_FILE]]
//   (default 2000 round trips)

#include <windows.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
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

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) return 2;
  const int rounds = argc > 3 ? std::atoi(argv[3]) : 2000;
  if (rounds <= 0) return 2;
  std::wstring switches = L"--tavrin-test-window-size=1280x800 --engine-devtools-url=" +
                         Utf8ToWide(argv[1]) + L" --tavrin-ui-url=" + Utf8ToWide(argv[2]);
  if (argc > 4) switches += L" --engine-pixels=" + Utf8ToWide(argv[4]);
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

  // From the load asked for to the first frame painted after its end.
  const std::string base = std::string(argv[2]).substr(0, std::string(argv[2]).rfind('/') + 1);
  for (const char* page : {"small.html", "heavy.html"}) {
    const Clock::time_point begin = Clock::now();
    ui->GetMainFrame()->LoadURL(base + page);
    int frames_at_end = -1;
    cef_test::RunUntil(
        [&] {
          if (frames_at_end < 0 && !ui->IsLoading() &&
              ui->GetMainFrame()->GetURL().ToString() == base + page) {
            frames_at_end = cef_test::EngineFramesShown(ui);
          }
          return frames_at_end >= 0 && cef_test::EngineFramesShown(ui) > frames_at_end;
        },
        kWaitMs);
    std::printf("load to painted, %-10s              %10.0f ms\n", page,
                std::chrono::duration<double, std::milli>(Clock::now() - begin).count());
  }

  ui = nullptr;
  const bool ended = process.CloseAsUserAndRunLoop();
  process.Shutdown();
  return ended ? 0 : 1;
}
