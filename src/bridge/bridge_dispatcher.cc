// The bridge's query handler: checks each query in a fixed order, then hands
// it to the action that its sender may send under that name.

#include <algorithm>
#include <iterator>

#include "bridge/bridge_actions.h"
#include "browser/tavrin_handler.h"
#include "include/wrapper/cef_helpers.h"

// Runs the checks in order: main frame, size, JSON, sender permission, then binding. Each failure
// answers once and stops. Every path returns true, so the router treats the query as handled here,
// and the called action owns the answer from then on.
bool TavrinHandler::OnQuery(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            int64_t /*query_id*/, const CefString& request_text,
                            bool /*persistent*/, CefRefPtr<Callback> callback) {
  CEF_REQUIRE_UI_THREAD();
  // Checked first, so a sub-frame gets 403 even for text that is not JSON or is oversize.
  if (!frame || !frame->IsMain()) {
    ReplyFailure(callback, BridgeFailure::kMainFrameRequired);
    return true;
  }
  // Measured before parsing, so a request one unit over kMaxBridgeRequestUnits is refused unread,
  // even if it would parse.
  if (request_text.length() > kMaxBridgeRequestUnits) {
    ReplyFailure(callback, BridgeFailure::kRequestTooLarge);
    return true;
  }
  BridgeRequest request;
  // Fails for text that is not a single JSON object, such as arrays, bare strings, trailing text
  // or a trailing comma.
  if (!ParseBridgeRequest(request_text, request)) {
    ReplyFailure(callback, BridgeFailure::kInvalidJson);
    return true;
  }
  // The sender is judged by the frame's current URL. A popover browser that has navigated
  // elsewhere, or the interface browser showing an error page, speaks as a web page.
  const BridgeSender sender = ClassifyQuerySender(browser, frame);
  if (std::optional<BridgeFailure> refusal =
          CheckActionAllowed(sender, request.action, popoverKind)) {
    ReplyFailure(callback, *refusal);
    return true;
  }
  const BridgeAction action = FindBridgeAction(sender, request.action);
  if (!action) {
    // Every listed action has a binding (a test checks the tables); a slip
    // still gets an answer.
    ReplyFailure(callback, BridgeFailure::kUnknownAction);
    return true;
  }
  (this->*action)(BridgeQuery{request, browser, frame, callback});
  return true;
}

BridgeSender TavrinHandler::ClassifyQuerySender(CefRefPtr<CefBrowser> browser,
                                                CefRefPtr<CefFrame> frame) const {
  const std::string page_url = frame->GetURL().ToString();
  BridgeSenderFacts facts;
  facts.is_popover_browser = IsPopoverBrowser(browser);
  // The emptiness check stops a frame URL from counting as the popover page when no popover page
  // URL is set.
  facts.shows_popover_page =
      facts.is_popover_browser && !popoverPageUrl.empty() && page_url == popoverPageUrl;
  facts.is_ui_browser = IsUiBrowser(browser);
  facts.shows_ui_page = facts.is_ui_browser && ShowsInterfacePage(page_url, interfacePage);
  return ClassifySender(facts);
}

// One static table per sender. createTab and navigate share ActionOpenUrlInTab, and a name listed
// for two senders binds to a different handler for each, such as hideToolbarPopover.
TavrinHandler::BridgeAction TavrinHandler::FindBridgeAction(BridgeSender sender,
                                                            std::string_view name) {
  struct Binding {
    std::string_view name;
    BridgeAction action;
  };
  // The interface page's actions.
  static constexpr Binding kInterfaceBindings[] = {
      {"hello", &TavrinHandler::ActionHello},
      {"getRuntimeState", &TavrinHandler::ActionGetRuntimeState},
      {"setWindowTheme", &TavrinHandler::ActionSetWindowTheme},
      {"minimizeWindow", &TavrinHandler::ActionMinimizeWindow},
      {"toggleMaximizeWindow", &TavrinHandler::ActionToggleMaximizeWindow},
      {"closeWindow", &TavrinHandler::ActionCloseWindow},
      {"openDefaultAppsSettings", &TavrinHandler::ActionOpenDefaultAppsSettings},
      {"contextMenuCommand", &TavrinHandler::ActionContextMenuCommand},
      {"createTab", &TavrinHandler::ActionOpenUrlInTab},
      {"navigate", &TavrinHandler::ActionOpenUrlInTab},
      {"setTabMuted", &TavrinHandler::ActionSetTabMuted},
      {"closeTab", &TavrinHandler::ActionCloseTab},
      {"activateTab", &TavrinHandler::ActionActivateTab},
      {"setLayout", &TavrinHandler::ActionSetLayout},
      {"goBack", &TavrinHandler::ActionGoBack},
      {"goForward", &TavrinHandler::ActionGoForward},
      {"reload", &TavrinHandler::ActionReload},
      {"stop", &TavrinHandler::ActionStop},
      {"listDownloads", &TavrinHandler::ActionListDownloads},
      {"openDownloads", &TavrinHandler::ActionOpenDownloads},
      {"startDownload", &TavrinHandler::ActionStartDownload},
      {"downloadAction", &TavrinHandler::ActionDownloadAction},
      {"showToolbarPopover", &TavrinHandler::ActionShowToolbarPopover},
      {"setToolbarSuggestionActive", &TavrinHandler::ActionSetToolbarSuggestionActive},
      {"hideToolbarPopover", &TavrinHandler::ActionHideToolbarPopover},
      // Page context, assistant results and the local assistant.
      {"deliverAiResult", &TavrinHandler::ActionDeliverAiResult},
      {"getLocalAiStatus", &TavrinHandler::ActionGetLocalAiStatus},
      {"inspectLocalAiHardware", &TavrinHandler::ActionInspectLocalAiHardware},
      {"installLocalAi", &TavrinHandler::ActionInstallLocalAi},
      {"cancelLocalAiInstall", &TavrinHandler::ActionCancelLocalAiInstall},
      {"removeLocalAi", &TavrinHandler::ActionRemoveLocalAi},
      {"suspendLocalAi", &TavrinHandler::ActionSuspendLocalAi},
      {"runLocalAi", &TavrinHandler::ActionRunLocalAi},
      {"getPageContext", &TavrinHandler::ActionGetPageContext},
      // Site permissions and clearing browsing data.
      {"listPermissions", &TavrinHandler::ActionListPermissions},
      {"respondToPermission", &TavrinHandler::ActionRespondToPermission},
      {"clearPermissionsForOrigin", &TavrinHandler::ActionClearPermissionsForOrigin},
      {"clearPermissions", &TavrinHandler::ActionClearPermissions},
      {"clearBrowsingData", &TavrinHandler::ActionClearBrowsingData},
      // Passwords and credential offers.
      {"listPasswords", &TavrinHandler::ActionListPasswords},
      {"savePassword", &TavrinHandler::ActionSavePassword},
      {"getPassword", &TavrinHandler::ActionGetPassword},
      {"copyPassword", &TavrinHandler::ActionCopyPassword},
      {"deletePassword", &TavrinHandler::ActionDeletePassword},
      // Updates.
      {"getApplicationVersion", &TavrinHandler::ActionGetApplicationVersion},
      {"checkForUpdates", &TavrinHandler::ActionCheckForUpdates},
      {"downloadAndInstallUpdate", &TavrinHandler::ActionDownloadAndInstallUpdate},
      // The profile image picker.
      {"chooseProfileImage", &TavrinHandler::ActionChooseProfileImage},
  };
  // The popover page's actions.
  static constexpr Binding kPopoverBindings[] = {
      {"hideToolbarPopover", &TavrinHandler::ActionPopoverHideToolbarPopover},
      {"openDownloads", &TavrinHandler::ActionPopoverOpenDownloads},
      {"chooseAddressSuggestion", &TavrinHandler::ActionChooseAddressSuggestion},
      // The device chooser.
      {"respondToDeviceSelection", &TavrinHandler::ActionRespondToDeviceSelection},
      // The assistant popover's commands.
      {"runAiCommand", &TavrinHandler::ActionRunAiCommand},
      // Passwords and credential offers.
      {"saveCredentialOffer", &TavrinHandler::ActionSaveCredentialOffer},
      {"dismissCredentialOffer", &TavrinHandler::ActionDismissCredentialOffer},
  };
  // The web pages' actions that the browser carries out so far.
  static constexpr Binding kWebPageBindings[] = {
      // The collector's answer.
      {"deliverPageContext", &TavrinHandler::ActionDeliverPageContext},
      // Passwords and credential offers.
      {"offerCredential", &TavrinHandler::ActionOfferCredential},
  };
  // Linear search by exact name. It returns nullptr when the name has no binding.
  const auto find_in = [name](const auto& bindings) -> BridgeAction {
    const auto found = std::find_if(std::begin(bindings), std::end(bindings),
                                    [&](const Binding& binding) { return binding.name == name; });
    return found == std::end(bindings) ? nullptr : found->action;
  };
  // CheckActionAllowed has already run, so any sender other than the interface and popover pages
  // reaches this point only as a web page.
  if (sender == BridgeSender::kInterface) return find_in(kInterfaceBindings);
  if (sender == BridgeSender::kPopover) return find_in(kPopoverBindings);
  return find_in(kWebPageBindings);
}

void TavrinHandler::ActionHello(const BridgeQuery& query) {
  // The interface page gets its answer before OnInterfacePageGreeted runs.
  ReplyStatus(query.callback, true);
  OnInterfacePageGreeted();
}
