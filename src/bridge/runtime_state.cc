// "getRuntimeState": a diagnostic picture of the browser for the interface
// page and for tests. Counts and sizes are JSON integers; the layout
// revision, the zoom level, the scale factor and the visibility count are
// numbers.

#include <windows.h>

#include <algorithm>
#include <climits>
#include <cstdint>

#include "browser/tavrin_handler.h"
#include "include/views/cef_display.h"

namespace {

// Reported unchanged as "contentCornerRadiusDip"; nothing in this file draws with it, and the
// tests expect 24.
constexpr int kContentCornerRadiusDip = 24;
// Stands in for "mainWindowDpi" when there is no main window or GetDpiForWindow gives 0, so the
// key never reads 0.
constexpr int kDefaultDpi = 96;

// Container sizes are size_t; anything above INT_MAX reads as INT_MAX instead of wrapping to a
// negative int.
int CountOf(size_t size) { return static_cast<int>(std::min<size_t>(size, INT_MAX)); }

// JSON integers are 32-bit: a larger area reads as the largest of them.
int BoundedArea(int64_t area) { return static_cast<int>(std::min<int64_t>(area, INT_MAX)); }

}  // namespace

void TavrinHandler::ActionGetRuntimeState(const BridgeQuery& query) {
  ReplyJson(query.callback, BuildRuntimeState());
}

// Most keys get a value on every call, with false, 0, an empty string or a default standing in for
// a missing view, window or tab. The display keys are set only when some display is found, so
// their absence changes the size of the answer.
CefRefPtr<CefDictionaryValue> TavrinHandler::BuildRuntimeState() {
  CefRefPtr<CefDictionaryValue> state = CefDictionaryValue::Create();
  state->SetInt("tabCount", CountOf(tabs.size()));
  state->SetInt("browserCount", CountOf(browsers.size()));
  state->SetInt("downloadCount", CountOf(downloads.size()));
  state->SetInt("contextMenuCount", contextMenuCount);
  state->SetInt("contextMenuDismissalCount", contextMenuDismissalCount);
  state->SetString("contextMenuMode", "native");
  state->SetBool("contentVisible", contentVisible);
  state->SetString("activeTabId", activeTabId);
  // Written as a double, not a JSON integer, so one setLayout call reads back as 1.0.
  state->SetDouble("layoutRevision", static_cast<double>(layoutRevision));
  state->SetInt("draggableRegionCount", draggableRegionCount);
  state->SetInt("draggableRegionArea", BoundedArea(draggableRegionArea));

  // A missing interface view or browser reports zoom 0.0, the default zoom level.
  CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  state->SetDouble("uiZoomLevel", ui_browser ? ui_browser->GetHost()->GetZoomLevel() : 0.0);

  state->SetInt("contentX", contentBounds.x);
  state->SetInt("contentY", contentBounds.y);
  state->SetInt("contentWidth", contentBounds.width);
  state->SetInt("contentHeight", contentBounds.height);
  state->SetInt("contentCornerRadiusDip", kContentCornerRadiusDip);

  const HWND main_window_handle = mainWindow ? mainWindow->GetWindowHandle() : nullptr;
  const UINT dpi = main_window_handle ? GetDpiForWindow(main_window_handle) : 0;
  state->SetInt("mainWindowDpi", dpi ? static_cast<int>(dpi) : kDefaultDpi);

  // First the display matching the window's bounds, which the false argument marks as DIP rather
  // than pixels, then the primary display as a fallback.
  CefRefPtr<CefDisplay> display =
      mainWindow ? CefDisplay::GetDisplayMatchingBounds(mainWindow->GetBoundsInScreen(), false)
                 : nullptr;
  if (!display) display = CefDisplay::GetPrimaryDisplay();
  if (display) {
    state->SetDouble("displayScaleFactor", display->GetDeviceScaleFactor());
    const CefRect bounds = display->GetBounds();
    const CefRect work_area = display->GetWorkArea();
    state->SetInt("displayWidth", bounds.width);
    state->SetInt("displayHeight", bounds.height);
    state->SetInt("displayWorkWidth", work_area.width);
    state->SetInt("displayWorkHeight", work_area.height);
  }

  // Either the native popover or a valid, visible overlay counts as visible; a visible native
  // popover also counts as rounded whatever popoverRounded holds.
  const bool native_popover_visible = nativePopover && nativePopover->IsVisible();
  state->SetBool("toolbarPopoverVisible",
                 native_popover_visible ||
                     (popoverOverlay && popoverOverlay->IsValid() && popoverOverlay->IsVisible()));
  state->SetString("toolbarPopoverKind", popoverKind);
  state->SetBool("toolbarPopoverRounded", native_popover_visible || popoverRounded);

  // activeTabId may name no tab, since activateTab accepts any id. Then tab is null and every
  // "active" key falls back to false or 0.
  const auto active = tabs.find(activeTabId);
  const TabRecord* tab = active != tabs.end() ? &active->second : nullptr;
  // Validity is checked before IsVisible, so a visible flag is never read from an invalid overlay.
  const bool overlay_valid = tab && tab->overlay && tab->overlay->IsValid();
  CefRefPtr<CefBrowser> active_browser =
      tab && tab->browserView ? tab->browserView->GetBrowser() : nullptr;
  state->SetBool("activeOverlayValid", overlay_valid);
  state->SetBool("activeOverlayVisible", overlay_valid && tab->overlay->IsVisible());
  state->SetBool("activeBrowserViewVisible",
                 tab && tab->browserView && tab->browserView->IsVisible());
  state->SetBool("activeBrowserReady", tab && tab->browserReady);
  state->SetBool("activeRequestedVisible", tab && tab->requestedVisible);
  state->SetBool("activeContentRounded", tab && tab->contentRounded);
  state->SetDouble("activeVisibilityUpdateCount",
                   tab ? static_cast<double>(tab->visibilityUpdateCount) : 0.0);
  // 0 stands for "no browser" in both ids; the no-tab test expects it.
  state->SetInt("activeBrowserId", active_browser ? active_browser->GetIdentifier() : 0);
  state->SetInt("contextMenuBrowserId",
                contextMenu.browser ? contextMenu.browser->GetIdentifier() : 0);
  return state;
}
