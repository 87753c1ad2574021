/*
 * Holds one allow-list of bridge actions for each kind of sender and decides from them whether a
 * query may go on to its action. Popover rules also name the popover kind that must be shown,
 * while the interface and web-page lists are plain names. The same tables are exposed as spans, so
 * a test can check that each listed name has a binding in the dispatcher.
 */
#include "bridge/bridge_actions.h"

#include <algorithm>

namespace {

// An empty kind lets any popover page send the action; hideToolbarPopover from the device chooser
// is allowed. runAiCommand is allowed only while the "ai" popover is shown.
constexpr PopoverActionRule kPopoverActions[] = {
    {"hideToolbarPopover", ""},
    {"openDownloads", ""},
    {"runAiCommand", "ai"},
    {"chooseAddressSuggestion", "address-suggestions"},
    {"respondToDeviceSelection", "device-chooser"},
    {"saveCredentialOffer", "credential-save"},
    {"dismissCredentialOffer", "credential-save"},
};

// deliverAiResult is listed here and in no popover rule, so only the interface page can answer an
// assistant command.
constexpr std::string_view kInterfaceActions[] = {
    "deliverAiResult",
    "hello",
    "getRuntimeState",
    "getApplicationVersion",
    "getLocalAiStatus",
    "inspectLocalAiHardware",
    "installLocalAi",
    "cancelLocalAiInstall",
    "removeLocalAi",
    "suspendLocalAi",
    "runLocalAi",
    "checkForUpdates",
    "downloadAndInstallUpdate",
    "getPageContext",
    "listDownloads",
    "openDownloads",
    "startDownload",
    "downloadAction",
    "clearBrowsingData",
    "listPermissions",
    "respondToPermission",
    "listPasswords",
    "savePassword",
    "getPassword",
    "copyPassword",
    "deletePassword",
    "clearPermissionsForOrigin",
    "clearPermissions",
    "setWindowTheme",
    "minimizeWindow",
    "toggleMaximizeWindow",
    "closeWindow",
    "openDefaultAppsSettings",
    "contextMenuCommand",
    "chooseProfileImage",
    "createTab",
    "navigate",
    "setTabMuted",
    "closeTab",
    "activateTab",
    "setLayout",
    "showToolbarPopover",
    "setToolbarSuggestionActive",
    "hideToolbarPopover",
    "goBack",
    "goForward",
    "reload",
    "stop",
};

constexpr std::string_view kWebPageActions[] = {"offerCredential", "deliverPageContext"};

// Linear search with exact byte comparison, so "Hello" or "getruntimestate" is not listed.
bool Lists(std::span<const std::string_view> names, std::string_view action) {
  return std::find(names.begin(), names.end(), action) != names.end();
}

}  // namespace

std::span<const PopoverActionRule> PopoverActions() { return kPopoverActions; }
std::span<const std::string_view> InterfaceActions() { return kInterfaceActions; }
std::span<const std::string_view> WebPageActions() { return kWebPageActions; }

std::optional<BridgeFailure> CheckActionAllowed(BridgeSender sender, std::string_view action,
                                                std::string_view popover_kind) {
  switch (sender) {
    case BridgeSender::kPopover: {
      const auto rule = std::find_if(std::begin(kPopoverActions), std::end(kPopoverActions),
                                     [&](const auto& listed) { return listed.action == action; });
      if (rule == std::end(kPopoverActions)) return BridgeFailure::kPopoverActionNotAllowed;
      // For example, runAiCommand while "address-suggestions" is shown is refused here.
      if (!rule->required_kind.empty() && rule->required_kind != popover_kind) {
        return BridgeFailure::kPopoverActionNotAllowed;
      }
      return std::nullopt;
    }
    case BridgeSender::kInterface:
      if (Lists(kInterfaceActions, action)) return std::nullopt;
      // The interface page gets 404 for a name it may not send, while a web page gets 403 UI-only.
      return BridgeFailure::kUnknownAction;
    case BridgeSender::kWebPage:
      if (Lists(kWebPageActions, action)) return std::nullopt;
      return BridgeFailure::kUiOnly;
  }
  // Reached only for a sender value outside the three cases, which is refused as UI-only.
  return BridgeFailure::kUiOnly;
}
