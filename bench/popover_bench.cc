// Measures the native popover's drawing under Wine: one Render of the
// site-information panel (13 rows) at 360 x 420 DIP, and one frame of the
// opening animation (its alpha and offset, and UpdateLayeredWindow with the
// drawn bitmap), each against the 16 ms period of the animation timer.
//
//   popover_bench [ROUNDS]   (default 500 renders and 2000 frames per DPI)

#include <windows.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <vector>

#include "popover/gdiplus_owners.h"
#include "popover/popover_geometry.h"
#include "popover/popover_render.h"
#include "popover/popover_surface.h"
#include "popover/site_info_content.h"
#include "popover/toolbar_popover.h"
#include "popover/toolbar_popover_test_peer.h"

namespace {

using Clock = std::chrono::steady_clock;

// Each figure is in milliseconds per run of a measured step.
struct Figures {
  double mean;
  double median;
  double p99;
};

// Runs |step| |rounds| times; milliseconds per run.
template <typename Step>
Figures Measure(int rounds, Step step) {
  std::vector<double> times;
  times.reserve(static_cast<size_t>(rounds));
  // The timer covers only |step|; the sorting and summing below are outside every measured run.
  for (int i = 0; i < rounds; ++i) {
    const Clock::time_point start = Clock::now();
    step(i);
    times.push_back(std::chrono::duration<double, std::milli>(Clock::now() - start).count());
  }
  std::sort(times.begin(), times.end());
  double sum = 0;
  for (double time : times) sum += time;
  // Indices come from the sorted times: with 500 rounds the median is times[250] and p99 is
  // times[495]; with 2000 frames they are times[1000] and times[1980].
  return {sum / rounds, times[times.size() / 2], times[times.size() * 99 / 100]};
}

void Print(const char* what, int dpi, const Figures& figures) {
  // The percentage uses the mean, not the median; a mean of 4 ms prints 25.0%.
  std::printf("%-38s %3d dpi: mean %7.3f ms, median %7.3f ms, p99 %7.3f ms (%.1f%% of 16 ms)\n",
              what, dpi, figures.mean, figures.median, figures.p99, figures.mean / 16.0 * 100.0);
}

PopoverContent SiteInformation() {
  SiteInfoFacts facts;
  facts.url = "https://www.example.com/articles/2030/native-popover-drawing?ref=toolbar";
  facts.title = "Örnek makale: yerel açılır pencere çizimi";
  facts.created = true;
  facts.canGoBack = true;
  facts.secureConnection = true;
  facts.sslVersion = SSL_CONNECTION_VERSION_TLS1_3;
  facts.hasCertificate = true;
  facts.issuerChainSize = 2;
  facts.validExpiry.val = 13538016000000000;  // 2030-01-02
  facts.issuerName = "Örnek Güven Hizmetleri";
  facts.permissionCount = 2;
  return BuildSiteInfoContent(facts, false, true);
}

LRESULT CALLBACK OwnerProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int main(int argc, char** argv) {
  const int rounds = argc > 1 ? std::atoi(argv[1]) : 500;
  if (rounds <= 0) return 2;
  const PopoverContent content = SiteInformation();
  // The "13 rows" in the printed label depends on this check; other content ends the run with 1.
  if (content.items.size() != 13) return 1;

  {
    // GDI+ stays started only for this block, around the render measurements.
    ScopedGdiplus gdiplus;
    if (!gdiplus.IsStarted()) return 1;
    for (int dpi : {96, 144}) {
      PopoverSurface surface;
      if (!surface.Resize(ScaleDip(360, dpi), ScaleDip(420, dpi))) return 1;
      PopoverDrawState state;
      state.dpi = dpi;
      const Figures render = Measure(rounds, [&](int i) {
        // Hover alternates between runs so that consecutive renders do not draw the same state.
        state.closeHovered = i % 2 == 0;
        RenderPopover(surface.pixels(), surface.width(), surface.height(), content, state);
      });
      // Read after the renders, so RenderPopover must have written a positive maxScroll into
      // |state|; otherwise the run ends with 1.
      if (state.maxScroll <= 0) return 1;
      Print("Render, site information, 13 rows", dpi, render);
    }
  }

  WNDCLASSEXW owner_class{};
  owner_class.cbSize = sizeof(owner_class);
  owner_class.lpfnWndProc = OwnerProc;
  owner_class.hInstance = GetModuleHandleW(nullptr);
  owner_class.lpszClassName = L"Tavrin.Bench.PopoverOwner";
  if (!RegisterClassExW(&owner_class)) return 1;
  HWND owner = CreateWindowExW(0, owner_class.lpszClassName, L"owner", WS_POPUP | WS_VISIBLE, 100,
                               100, 1000, 700, nullptr, nullptr, owner_class.hInstance, nullptr);
  if (!owner) return 1;
  // Animation frames are measured only at the owner window's DPI, unlike the renders, which cover
  // both 96 and 144.
  const int dpi = static_cast<int>(GetDpiForWindow(owner));
  {
    ToolbarPopover popover;
    // The no-op callback ignores whatever int the popover reports.
    if (!popover.Show(owner, 100, 60, 360, 420, content, [](int) {})) return 1;
    // The frames of the 180 ms opening, over and over.
    const Figures frame = Measure(rounds * 4, [&](int i) {
      const AnimationFrame step = OpenAnimationFrame(static_cast<uint64_t>(i % 12) * 16, dpi);
      ToolbarPopoverTestPeer::PresentFrame(popover, step.alpha, step.offset);
    });
    Print("Animation frame (UpdateLayeredWindow)", dpi, frame);
  }
  // The popover's scope has already ended, so it goes before its owner window.
  DestroyWindow(owner);
  return 0;
}
