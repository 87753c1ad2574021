#ifndef TAVRIN_BROWSER_HANDLERS_TEST_PEER_H_
#define TAVRIN_BROWSER_HANDLERS_TEST_PEER_H_

#include <cstdint>
#include <string>

#include "browser/tavrin_handler.h"

// Tests of the load, display, drag, context-menu, keyboard and download
// handlers read what they keep and replace the shell.
class HandlersTestPeer {
 public:
  static DownloadMap& Downloads(TavrinHandler& handler) { return handler.downloads; }
  static const ContextMenuState& ContextMenu(const TavrinHandler& handler) {
    return handler.contextMenu;
  }
  static int32_t ContextMenuCount(const TavrinHandler& handler) { return handler.contextMenuCount; }
  static int32_t ContextMenuDismissalCount(const TavrinHandler& handler) {
    return handler.contextMenuDismissalCount;
  }
  static int32_t DraggableRegionCount(const TavrinHandler& handler) {
    return handler.draggableRegionCount;
  }
  static int64_t DraggableRegionArea(const TavrinHandler& handler) {
    return handler.draggableRegionArea;
  }
  static void SetShellOpen(TavrinHandler& handler, ShellOpener opener) {
    handler.shellOpen = std::move(opener);
  }
  static void SetPathProbe(TavrinHandler& handler, PathProbe probe) {
    handler.probePath = std::move(probe);
  }
  static void SetUpdateCheckDeadline(TavrinHandler& handler, int64_t milliseconds) {
    handler.updateCheckDeadlineMs = milliseconds;
  }
  static void ClearActiveTab(TavrinHandler& handler) { handler.activeTabId.clear(); }

  // Shows a popover page of |kind| at |url| in an overlay of the main
  // window, as the popover controller does; its browser starts loading.
  static CefRefPtr<CefBrowser> OpenPopover(TavrinHandler& handler, const std::string& kind,
                                           const std::string& url) {
    handler.popoverKind = kind;
    handler.popoverPageUrl = url;
    handler.popoverBrowserView = CefBrowserView::CreateBrowserView(
        &handler, url, CefBrowserSettings(), nullptr, nullptr, nullptr);
    handler.popoverOverlay = handler.mainWindow->AddOverlayView(
        handler.popoverBrowserView, CEF_DOCKING_MODE_CUSTOM, /*can_activate=*/true);
    return handler.popoverBrowserView->GetBrowser();
  }
  static void SetPopoverPageUrl(TavrinHandler& handler, const std::string& url) {
    handler.popoverPageUrl = url;
  }
  static CefRefPtr<CefOverlayController> PopoverOverlay(const TavrinHandler& handler) {
    return handler.popoverOverlay;
  }
};

#endif  // TAVRIN_BROWSER_HANDLERS_TEST_PEER_H_
