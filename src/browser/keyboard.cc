// Keyboard shortcuts, looked at before the page sees the key.

#include "browser/tavrin_handler.h"

bool TavrinHandler::OnPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event,
                                  CefEventHandle /*os_event*/, bool* /*is_keyboard_shortcut*/) {
  if (!browser || event.type != KEYEVENT_RAWKEYDOWN) return false;
  if (IsPopoverDismissKey(browser, event)) {
    HideToolbarPopover(/*notify=*/true);
    return true;
  }
  if (IsUiBrowser(browser)) {
    // The interface always stays at its own size.
    if (!IsInterfaceZoomKey(event)) return false;
    browser->GetHost()->SetZoomLevel(0.0);
    return true;
  }
  if (TabIdForBrowser(browser).empty()) return false;
  return RunTabShortcut(browser, MatchTabShortcut(event));
}

bool TavrinHandler::IsPopoverDismissKey(CefRefPtr<CefBrowser> browser,
                                        const CefKeyEvent& event) const {
  // The native popovers and the password offer never take the keyboard
  // from the main window's browsers, so Esc reaches them through those. The
  // assistant's page has the keyboard and closes with Esc pressed there; the
  // device chooser's page answers its own Esc, and the address suggestions
  // follow the address field, whose page handles Esc itself.
  if (event.windows_key_code != VK_ESCAPE || popoverKind.empty() ||
      popoverKind == "address-suggestions") {
    return false;
  }
  if (IsPopoverBrowser(browser)) return popoverKind == "ai";
  return IsUiBrowser(browser) || !TabIdForBrowser(browser).empty();
}

bool TavrinHandler::RunTabShortcut(CefRefPtr<CefBrowser> browser,
                                   const TabShortcutMatch& shortcut) {
  CefRefPtr<CefBrowserHost> host = browser->GetHost();
  switch (shortcut.action) {
    case TabShortcut::kNone:
      return false;
    case TabShortcut::kNavigationCommand:
      NotifyNavigationCommand(shortcut.command);
      return true;
    case TabShortcut::kReload:
      browser->Reload();
      return true;
    case TabShortcut::kReloadIgnoreCache:
      browser->ReloadIgnoreCache();
      return true;
    case TabShortcut::kPrint:
      host->Print();
      return true;
    case TabShortcut::kZoomIn:
      host->SetZoomLevel(ZoomLevelIn(host->GetZoomLevel()));
      return true;
    case TabShortcut::kZoomOut:
      host->SetZoomLevel(ZoomLevelOut(host->GetZoomLevel()));
      return true;
    case TabShortcut::kZoomReset:
      host->SetZoomLevel(0.0);
      return true;
    case TabShortcut::kBack:
      // Without history the key goes on to the page.
      if (!browser->CanGoBack()) return false;
      browser->GoBack();
      return true;
    case TabShortcut::kForward:
      if (!browser->CanGoForward()) return false;
      browser->GoForward();
      return true;
    case TabShortcut::kToggleFullscreen:
      if (!mainWindow) return false;
      mainWindow->SetFullscreen(!mainWindow->IsFullscreen());
      return true;
    case TabShortcut::kExitFullscreen:
      // Escape belongs to the page unless it leaves fullscreen.
      if (!host->IsFullscreen()) return false;
      host->ExitFullscreen(/*will_cause_resize=*/true);
      if (mainWindow) mainWindow->SetFullscreen(false);
      return true;
  }
  return false;
}
