/*
 * Gives tests static access to the private popover state of a TavrinHandler, both to read it and
 * to put in place what the rest of the browser would otherwise create. Every method is static and
 * takes the handler by reference, so a test builds one handler and passes it to each call. The
 * string getters return references into the handler, so they stay valid only while that handler
 * lives. The writers change the handler's maps and members directly, with no call into its own
 * logic; the one exception is HandleDownloadsPopoverAction, which runs the handler's real method.
 */
#ifndef TAVRIN_POPOVER_POPOVER_TEST_PEER_H_
#define TAVRIN_POPOVER_POPOVER_TEST_PEER_H_

#include <string>

#include "browser/tavrin_handler.h"

// Tests read the popover state and put in place the offers, media requests
// and main window that other parts of the browser otherwise make.
class PopoverTestPeer {
 public:
  static const std::string& Kind(const TavrinHandler& handler) { return handler.popoverKind; }
  static const std::string& Token(const TavrinHandler& handler) { return handler.popoverToken; }
  static const std::string& PageUrl(const TavrinHandler& handler) { return handler.popoverPageUrl; }
  static bool Rounded(const TavrinHandler& handler) { return handler.popoverRounded; }
  static CefRefPtr<CefBrowserView> View(const TavrinHandler& handler) {
    return handler.popoverBrowserView;
  }
  static CefRefPtr<CefOverlayController> Overlay(const TavrinHandler& handler) {
    return handler.popoverOverlay;
  }
  static CefRefPtr<CefBrowser> Browser(const TavrinHandler& handler) {
    // Null when no popover view exists, so a test can ask for the browser without first checking
    // the view.
    return handler.popoverBrowserView ? handler.popoverBrowserView->GetBrowser() : nullptr;
  }
  static bool HasNativePopover(const TavrinHandler& handler) {
    return handler.nativePopover != nullptr;
  }
  static const ToolbarPopover* NativePopover(const TavrinHandler& handler) {
    // The handler keeps ownership; the pointer is only for reading during the test.
    return handler.nativePopover.get();
  }
  static bool DarkTheme(const TavrinHandler& handler) { return handler.darkTheme; }
  static const std::string& UiLanguage(const TavrinHandler& handler) { return handler.uiLanguage; }
  static bool ClosingAll(const TavrinHandler& handler) { return handler.closingAll; }

  static void AddCredentialOffer(TavrinHandler& handler, const std::string& token,
                                 CredentialOffer offer) {
    handler.credentialOffers.emplace(token, std::move(offer));
  }
  static void AddMediaRequest(TavrinHandler& handler, const std::string& token,
                              PendingMediaRequest request) {
    handler.pendingMediaRequests.emplace(token, std::move(request));
  }
  // Takes the main window away, or gives back |window|.
  static void SetMainWindow(TavrinHandler& handler, CefRefPtr<CefWindow> window) {
    handler.mainWindow = window;
  }
  // The overlay reference is lost while its view and browser live on.
  static void ForgetOverlay(TavrinHandler& handler) { handler.popoverOverlay = nullptr; }
  static void HandleDownloadsPopoverAction(TavrinHandler& handler, int code) {
    // Drives the handler's own action handling with a raw code, as a popover click would.
    handler.HandleDownloadsPopoverAction(code);
  }
  static void AddSitePermission(TavrinHandler& handler, const std::string& key,
                                const std::string& decision) {
    // Assigning replaces any earlier decision stored under the same key.
    handler.sitePermissions[key] = decision;
  }
  static void SetShellOpen(TavrinHandler& handler, ShellOpener opener) {
    handler.shellOpen = std::move(opener);
  }
};

#endif  // TAVRIN_POPOVER_POPOVER_TEST_PEER_H_
