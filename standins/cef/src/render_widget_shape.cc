#include "src/render_widget_shape.h"

#include "src/win_handles.h"

namespace {

// The window's region, or nothing when it has none.
UniqueRegion RegionOf(HWND window) {
  UniqueRegion region(CreateRectRgn(0, 0, 0, 0));
  if (!region || GetWindowRgn(window, region.get()) == ERROR) return {};
  return region;
}

}  // namespace

void ShapeHolderLikeRenderWidget(HWND widget) {
  HWND holder = GetParent(widget);
  if (!holder) return;
  UniqueRegion shape = RegionOf(widget);
  UniqueRegion held = RegionOf(holder);
  if (!shape) {
    if (held) SetWindowRgn(holder, nullptr, TRUE);
    return;
  }
  RECT place{};
  GetWindowRect(widget, &place);
  MapWindowPoints(HWND_DESKTOP, holder, reinterpret_cast<POINT*>(&place), 2);
  OffsetRgn(shape.get(), place.left, place.top);
  // The same shape again changes nothing, and spares a redraw.
  if (held && EqualRgn(held.get(), shape.get())) return;
  // The window owns the region from here.
  if (SetWindowRgn(holder, shape.get(), TRUE)) (void)shape.release();
}
