// Rounded corners for the page shown over the main window: a window region
// cut into the page's render widget.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdlib>
#include <string_view>

#include "browser/layout_math.h"
#include "browser/scoped_region.h"
#include "browser/tavrin_handler.h"

namespace {

// Compared exactly, case included, with each candidate's class name; a window of any other class
// is never a target.
constexpr std::wstring_view kRenderWidgetClass = L"Chrome_RenderWidgetHostHWND";
// A window further than this from the target, in pixels, is some other page.
constexpr int kMaxRenderWidgetScore = 24;

// GetClassNameW returns 0 on failure, which counts as not a render widget; the buffer holds 128
// characters and a terminator, far more than the 27 of the name sought.
bool IsRenderWidget(HWND window) {
  wchar_t name[129] = {};
  const int length = GetClassNameW(window, name, 129);
  return length > 0 && std::wstring_view(name, static_cast<size_t>(length)) == kRenderWidgetClass;
}

// GetDpiForWindow returns 0 for a window it cannot read, so 96 is used then, which leaves DIP
// values unscaled.
int WindowDpi(HWND window) {
  const UINT dpi = GetDpiForWindow(window);
  return dpi == 0 ? 96 : static_cast<int>(dpi);
}

// Sum of the differences in left, top, width and height, in 64 bits so far-apart rectangles cannot
// overflow. A copy of the target moved 30 px right scores 30; one 10 px wider and 5 px shorter
// scores 10 + 5 = 15.
int64_t Distance(const RECT& r, const RECT& t) {
  return std::llabs(int64_t{r.left} - t.left) + std::llabs(int64_t{r.top} - t.top) +
         std::llabs((int64_t{r.right} - r.left) - (int64_t{t.right} - t.left)) +
         std::llabs((int64_t{r.bottom} - r.top) - (int64_t{t.bottom} - t.top));
}

// The right and bottom edges are summed in 64 bits before each edge is clamped, so a huge width
// cannot wrap around.
RECT MakeRect(int64_t left, int64_t top, int64_t width, int64_t height) {
  return {ClampLayoutCoordinate(left), ClampLayoutCoordinate(top),
          ClampLayoutCoordinate(left + width), ClampLayoutCoordinate(top + height)};
}

// The best render widget among the children of |parent|, or none.
HWND SearchChildren(HWND parent, RenderWidgetSearch& search, bool visible_only) {
  // The same search object is reused for up to four passes, so each pass starts over; otherwise a
  // winner from an earlier pass could be returned again.
  search.bestWindow = nullptr;
  search.bestScore = INT_MAX;
  search.visibleOnly = visible_only;
  EnumChildWindows(parent, &TavrinHandler::FindRenderWidgetProc, reinterpret_cast<LPARAM>(&search));
  // A winner scoring over 24 is dropped: a widget 24 px off is kept, one 25 px off gives nullptr.
  return search.bestScore <= kMaxRenderWidgetScore ? search.bestWindow : nullptr;
}

// Passes run in order: shown widgets under the host, any widget under the host, shown widgets
// under the main window, any widget under it. The first pass with a winner within the limit ends
// the search, so the host's own widget beats a nearer one elsewhere.
HWND FindRenderWidget(HWND host, HWND main_window, const CefRect& bounds) {
  POINT origin = {0, 0};
  // The bounds are relative to the main window's client area; this is its top-left corner on
  // screen.
  if (!ClientToScreen(main_window, &origin)) return nullptr;
  const int dpi = WindowDpi(main_window);

  RenderWidgetSearch search;
  // Both rectangles are tried, unscaled and scaled by the main window's DPI, so a widget is found
  // whichever of the two its size follows.
  search.dipRect = MakeRect(int64_t{origin.x} + bounds.x, int64_t{origin.y} + bounds.y,
                            bounds.width, bounds.height);
  search.physicalRect =
      MakeRect(int64_t{origin.x} + ScaleDipToPixels(bounds.x, dpi),
               int64_t{origin.y} + ScaleDipToPixels(bounds.y, dpi),
               ScaleDipToPixels(bounds.width, dpi), ScaleDipToPixels(bounds.height, dpi));
  if (host) {
    if (HWND found = SearchChildren(host, search, /*visible_only=*/true)) return found;
    if (HWND found = SearchChildren(host, search, /*visible_only=*/false)) return found;
  }
  if (HWND found = SearchChildren(main_window, search, /*visible_only=*/true)) return found;
  // The last pass's result is returned as is, nullptr when nothing is within the limit.
  return SearchChildren(main_window, search, /*visible_only=*/false);
}

}  // namespace

bool TavrinHandler::ApplyRoundedCorners(CefRefPtr<CefBrowser> browser, const CefRect& bounds,
                                        HWND main_window, int corner_size) {
  if (!browser) return false;
  return ApplyRoundedCornersNear(browser->GetHost()->GetWindowHandle(), bounds, main_window,
                                 corner_size);
}

bool TavrinHandler::ApplyRoundedCornersNear(HWND host, const CefRect& bounds, HWND main_window,
                                            int corner_size) {
  // Empty or negative bounds, or no main window, fail before any window is searched.
  if (bounds.width <= 0 || bounds.height <= 0 || !main_window) return false;
  const CefRect target_bounds = ClampLayoutRect(bounds);

  HWND target = nullptr;
  // A host that is itself a render widget is used directly, with no distance check, so it gets the
  // region wherever it lies.
  if (host && host != main_window && IsRenderWidget(host)) {
    target = host;
  } else {
    target = FindRenderWidget(host, main_window, target_bounds);
  }
  if (!target) return false;

  RECT client = {};
  // The bounds' size is used only when the target's client rectangle cannot be read.
  int width = target_bounds.width;
  int height = target_bounds.height;
  if (GetClientRect(target, &client)) {
    width = client.right - client.left;
    height = client.bottom - client.top;
  }
  // The corner size is scaled by the target's own DPI, which can differ from the main window's.
  const int ellipse = ScaleDipToPixels(corner_size, WindowDpi(target));

  ScopedRegion region(CreateRoundRectRgn(0, 0, width + 1, height + 1, ellipse, ellipse));
  if (!region) return false;
  // On failure the region is still owned here and is deleted when region leaves scope.
  if (!SetWindowRgn(target, region.Get(), TRUE)) return false;
  region.Release();  // the window owns it now
  // Invalidates the frame and all children as well, so the new shape is painted at once.
  RedrawWindow(target, nullptr, nullptr, RDW_INVALIDATE | RDW_FRAME | RDW_ALLCHILDREN);
  return true;
}

// Always returns TRUE, so every child and deeper descendant is scored. Hidden windows are skipped
// when visibleOnly is set, then other classes, then windows whose rectangle cannot be read.
BOOL CALLBACK TavrinHandler::FindRenderWidgetProc(HWND window, LPARAM param) {
  auto& search = *reinterpret_cast<RenderWidgetSearch*>(param);
  if (search.visibleOnly && !IsWindowVisible(window)) return TRUE;
  if (!IsRenderWidget(window)) return TRUE;
  RECT bounds = {};
  if (!GetWindowRect(window, &bounds)) return TRUE;
  const int64_t distance =
      std::min(Distance(bounds, search.physicalRect), Distance(bounds, search.dipRect));
  // The smaller distance is capped at INT_MAX. The strict comparison keeps the earlier window on a
  // tie, and a window scoring INT_MAX never replaces the empty start.
  const int score = static_cast<int>(std::min<int64_t>(distance, INT_MAX));
  if (score < search.bestScore) {
    search.bestWindow = window;
    search.bestScore = score;
  }
  return TRUE;
}
