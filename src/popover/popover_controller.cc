// The toolbar popovers: which one shows, on which surface, and the one way
// they close.

#include <filesystem>
#include <system_error>
#include <utility>

#include "browser/main_browser_view_delegate.h"
#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "common/html_util.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "popover/popover_kinds.h"
#include "popover/popover_page.h"

namespace {

// The pages' own backgrounds, so that no other colour shows before they paint.
constexpr cef_color_t kDarkPopoverBackground = 0xFF181B20;
constexpr cef_color_t kLightPopoverBackground = 0xFFFAFBFC;

// The native popover's result for its action button.
constexpr int kOpenDownloadFolder = 1;

}  // namespace

void TavrinHandler::ShowToolbarPopover(const std::string& kind, const CefRect& rect, bool dark,
                                       const std::string& language,
                                       const std::vector<AddressSuggestion>& suggestions,
                                       const std::string& token, bool ai_advanced) {
  CEF_REQUIRE_UI_THREAD();
  if (!ToolbarPopoverMayOpen(kind, suggestions, token)) return;
  // A chooser that another popover replaces can no longer be answered.
  if (popoverKind == "device-chooser" && popoverToken != token) {
    ResolveMediaRequest(popoverToken, /*allow=*/false, "", "", /*remember=*/false);
  }
  const bool english = language == "en";
  darkTheme = dark;
  uiLanguage = english ? "en" : "tr";
  if (IsNativePopoverKind(kind)) {
    ShowNativePopover(kind, rect, english, dark);
  } else {
    ShowHtmlPopover(kind, rect, english, dark, suggestions, token, ai_advanced);
  }
}

bool TavrinHandler::ToolbarPopoverMayOpen(const std::string& kind,
                                          const std::vector<AddressSuggestion>& suggestions,
                                          const std::string& token) const {
  // Once closing has begun no browser may be added that closing would wait
  // for.
  if (!mainWindow || closingAll || !IsToolbarPopoverKind(kind)) return false;
  if ((kind == "address-suggestions" || kind == "device-chooser") && suggestions.empty()) {
    return false;
  }
  if (kind == "credential-save") {
    // Only an offer the user can save, of the tab the user looks at.
    const auto offer = credentialOffers.find(token);
    return !token.empty() && offer != credentialOffers.end() && !offer->second.alreadySaved &&
           offer->second.tabId == activeTabId;
  }
  if (kind == "device-chooser") return !token.empty() && pendingMediaRequests.contains(token);
  return true;
}

void TavrinHandler::ShowNativePopover(const std::string& kind, const CefRect& rect, bool english,
                                      bool dark) {
  if (popoverBrowserView || popoverOverlay) {
    HideToolbarPopover(/*notify=*/false);
  } else if (nativePopover && nativePopover->IsVisible()) {
    nativePopover->Hide();
  }
  PopoverContent content = BuildNativePopoverContent(kind, english, dark);
  if (!nativePopover) nativePopover = std::make_unique<ToolbarPopover>();
  popoverKind = kind;
  popoverPageUrl.clear();
  popoverToken.clear();
  // The popover belongs to this client and is destroyed with it.
  popoverRounded = nativePopover->Show(mainWindow->GetWindowHandle(), rect.x, rect.y, rect.width,
                                       rect.height, std::move(content),
                                       [this](int code) { HandleDownloadsPopoverAction(code); });
  if (!popoverRounded) popoverKind.clear();
}

void TavrinHandler::ShowHtmlPopover(const std::string& kind, const CefRect& rect, bool english,
                                    bool dark, const std::vector<AddressSuggestion>& suggestions,
                                    const std::string& token, bool ai_advanced) {
  // The kind stays recorded until the new page replaces it.
  if (nativePopover && nativePopover->IsVisible()) nativePopover->Hide();

  PopoverPageInputs inputs{.kind = kind,
                           .english = english,
                           .dark = dark,
                           .token = token,
                           .suggestions = &suggestions,
                           .aiAdvanced = ai_advanced};
  if (kind == "credential-save") {
    const CredentialOffer& offer = credentialOffers.at(token);
    inputs.origin = offer.origin;
    inputs.username = offer.username;
  } else if (kind == "device-chooser") {
    const PendingMediaRequest& request = pendingMediaRequests.at(token);
    inputs.origin = request.origin;
    inputs.requestedMedia = request.requestedMedia;
  }
  const std::string url = HtmlToDataUrl(BuildPopoverPage(inputs));
  popoverPageUrl = url;

  // One HTML popover replacing another while it is shown keeps its view.
  if (popoverBrowserView && popoverOverlay && popoverOverlay->IsValid()) {
    popoverKind = kind;
    popoverToken = token;
    popoverRounded = false;
    popoverBrowserView->SetFocusable(IsPopoverFocusable(kind));
    popoverOverlay->SetVisible(false);
    popoverOverlay->SetBounds(rect);
    CefRefPtr<CefBrowser> browser = popoverBrowserView->GetBrowser();
    // A view still waiting for its browser loads the page once it has one.
    popoverPageAwaitsBrowser = !browser;
    if (browser) browser->GetMainFrame()->LoadURL(url);
    return;
  }

  // No earlier popover browser may outlive its view and keep the popover's
  // rights or hold up closing.
  ClosePopoverView();
  popoverPageAwaitsBrowser = false;

  CefBrowserSettings settings;
  settings.background_color = dark ? kDarkPopoverBackground : kLightPopoverBackground;
  CefRefPtr<CefDictionaryValue> extra_info = CefDictionaryValue::Create();
  extra_info->SetString("tavrinRole", "toolbar-popover");
  CefRefPtr<CefBrowser> ui_browser = uiBrowserView ? uiBrowserView->GetBrowser() : nullptr;
  CefRefPtr<CefRequestContext> request_context =
      ui_browser ? ui_browser->GetHost()->GetRequestContext() : nullptr;

  CefRefPtr<CefBrowserView> view = CefBrowserView::CreateBrowserView(
      this, url, settings, extra_info, request_context, new OverlayBrowserViewDelegate());
  CefRefPtr<CefOverlayController> overlay;
  if (view) {
    view->SetFocusable(IsPopoverFocusable(kind));
    overlay = mainWindow->AddOverlayView(view, CEF_DOCKING_MODE_CUSTOM, /*can_activate=*/true);
  }
  if (!overlay || !overlay->IsValid()) {
    // Nothing is shown, so nothing is recorded, as when the native popover
    // fails.
    popoverKind.clear();
    popoverToken.clear();
    popoverPageUrl.clear();
    popoverRounded = false;
    return;
  }
  popoverBrowserView = view;
  popoverOverlay = overlay;
  popoverKind = kind;
  popoverToken = token;
  popoverRounded = false;
  overlay->SetBounds(rect);
  overlay->SetVisible(false);
}

void TavrinHandler::HideToolbarPopover(bool notify) {
  CEF_REQUIRE_UI_THREAD();
  const std::string kind = popoverKind;
  // A chooser closed unanswered refuses its request, and remembers nothing.
  if (kind == "device-chooser" && !popoverToken.empty()) {
    ResolveMediaRequest(popoverToken, /*allow=*/false, "", "", /*remember=*/false);
  }
  if (nativePopover) nativePopover->Hide();
  ReturnKeyboardFromPopover();
  ClosePopoverView();
  popoverKind.clear();
  popoverPageUrl.clear();
  popoverToken.clear();
  popoverRounded = false;
  popoverPageAwaitsBrowser = false;
  if (notify && !kind.empty()) {
    CefRefPtr<CefDictionaryValue> event = CefDictionaryValue::Create();
    event->SetString("type", "toolbar-popover-closed");
    event->SetString("kind", kind);
    DispatchUiEvent(event);
  }
}

void TavrinHandler::GivePopoverTheKeyboard() {
  // A popover that replaced another that had the keyboard gives it back to
  // where the first took it from.
  if (!popoverKeyboardReturn) {
    const auto active = tabs.find(activeTabId);
    if (uiBrowserView && uiBrowserView->HasFocus()) {
      popoverKeyboardReturn = uiBrowserView;
    } else if (active != tabs.end() && active->second.browserView &&
               active->second.browserView->HasFocus()) {
      popoverKeyboardReturn = active->second.browserView;
    }
  }
  popoverBrowserView->RequestFocus();
}

void TavrinHandler::ReturnKeyboardFromPopover() {
  CefRefPtr<CefBrowserView> back = std::exchange(popoverKeyboardReturn, nullptr);
  // The keyboard would otherwise go with the popover's window, to no page.
  if (!popoverBrowserView || !popoverBrowserView->HasFocus() || closingAll) return;
  if (!back || !back->IsAttached()) back = uiBrowserView;
  if (back) back->RequestFocus();
}

void TavrinHandler::ClosePopoverView() {
  // While all browsers close, closing has already taken this one.
  CefRefPtr<CefBrowser> browser = popoverBrowserView ? popoverBrowserView->GetBrowser() : nullptr;
  if (browser && !closingAll) browser->GetHost()->CloseBrowser(/*force_close=*/true);
  if (popoverOverlay && popoverOverlay->IsValid()) {
    popoverOverlay->SetVisible(false);
    popoverOverlay->Destroy();
  }
  popoverOverlay = nullptr;
  popoverBrowserView = nullptr;
}

void TavrinHandler::OnPopoverBrowserCreated(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefBrowserView> view = CefBrowserView::GetForBrowser(browser);
  if (!popoverPageAwaitsBrowser || !view || !popoverBrowserView ||
      !view->IsSame(popoverBrowserView)) {
    return;
  }
  // The runtime starts the view's first page after this call; the awaited
  // page must start after it.
  CefPostTask(TID_UI,
              base::BindOnce(
                  [](CefRefPtr<TavrinHandler> handler, CefRefPtr<CefBrowser> created) {
                    if (!handler->popoverPageAwaitsBrowser || !handler->IsPopoverBrowser(created)) {
                      return;
                    }
                    handler->popoverPageAwaitsBrowser = false;
                    created->GetMainFrame()->LoadURL(handler->popoverPageUrl);
                  },
                  CefRefPtr<TavrinHandler>(this), browser));
}

void TavrinHandler::ApplyPopoverRegion(CefRefPtr<CefBrowser> browser) {
  if (!IsPopoverBrowser(browser) || !popoverOverlay || !popoverOverlay->IsValid() || !mainWindow) {
    return;
  }
  popoverRounded =
      ApplyRoundedCorners(browser, popoverOverlay->GetBounds(), mainWindow->GetWindowHandle(),
                          PopoverCornerSize(popoverKind));
}

void TavrinHandler::DismissPopoverOnWindowChange() {
  CEF_REQUIRE_UI_THREAD();
  // The native popover floats over the desktop and would stay behind; a
  // popover page moves with the window.
  if (nativePopover && nativePopover->IsVisible()) HideToolbarPopover(/*notify=*/true);
}

void TavrinHandler::HandleDownloadsPopoverAction(int code) {
  if (code != kOpenDownloadFolder) {
    HideToolbarPopover(/*notify=*/true);
    return;
  }
  // The popover stays open. Whatever sits at the path is opened only when it
  // is a folder.
  const std::filesystem::path folder = GetDownloadDirectory();
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  if (std::filesystem::is_directory(folder, error)) shellOpen(folder.wstring(), L"");
}
