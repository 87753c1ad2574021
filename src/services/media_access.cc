// Camera, microphone and screen requests: the device chooser, its answer
// and its time-out.

#include "bridge/kept_queries.h"
#include "browser/tavrin_handler.h"
#include "common/url_util.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "services/capture_device_preferences.h"
#include "services/media_device_choices.h"
#include "services/permission_kinds.h"

namespace {

constexpr char kDeviceChooser[] = "device-chooser";

}  // namespace

// Returning true on every path means the handler takes the request. Each path either cancels the
// callback at once or stores it in pendingMediaRequests, where an answer, a newer request or the
// time-out ends it.
bool TavrinHandler::OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> browser,
                                                   CefRefPtr<CefFrame> /*frame*/,
                                                   const CefString& requesting_origin,
                                                   uint32_t requested_permissions,
                                                   CefRefPtr<CefMediaAccessCallback> callback) {
  CEF_REQUIRE_UI_THREAD();
  const std::string tab_id = TabIdForBrowser(browser);
  const std::string origin = NormalizeOrigin(requesting_origin.ToString());
  const std::string kind = PermissionKindFromFlags(requested_permissions);
  // Only the page the user is looking at may open the chooser, which names
  // no tab: a background tab's request would pass for the shown page's.
  if (tab_id.empty() || tab_id != activeTabId || origin.empty() || !mainWindow ||
      AsksCameraAndScreen(requested_permissions)) {
    callback->Cancel();
    return true;
  }
  // A remembered allow still opens the chooser: the user picks the devices.
  if (const auto found = sitePermissions.find(origin + "|" + kind);
      found != sitePermissions.end() && found->second != "allow") {
    // Any remembered value other than allow ends the request before devices are listed, so a
    // stored deny never shows the chooser again for that origin and kind.
    callback->Cancel();
    return true;
  }

  // Only one request waits at a time: an earlier one is cancelled before the new chooser takes the
  // popover's place.
  CancelPendingMediaRequests();
  // notify=false swaps the old chooser out without a closed event to the interface page.
  if (popoverKind == kDeviceChooser) HideToolbarPopover(/*notify=*/false);

  const bool video = requested_permissions & CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
  const bool audio = requested_permissions & CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
  // Devices are listed only for the requested groups. Default labels are English only when the
  // interface language is exactly en.
  std::vector<MediaDeviceInfo> devices = BuildMediaDeviceChoices(
      requested_permissions, video ? mediaDevices.cameras() : std::vector<MediaDeviceInfo>(),
      audio ? mediaDevices.microphones() : std::vector<MediaDeviceInfo>(), uiLanguage == "en");
  // Empty only when none of the video, audio or desktop bits was set, for example when the request
  // carries only 0x10.
  if (devices.empty()) {
    callback->Cancel();
    return true;
  }

  // Tokens run media-1, media-2 and so on. Rejected requests never reach this line, so they use no
  // number.
  const std::string token = PrefixedToken("media-", ++mediaRequestCounter);
  const std::vector<AddressSuggestion> entries = DeviceChooserEntries(devices);
  pendingMediaRequests[token] = PendingMediaRequest{
      browser, callback, origin, kind, requested_permissions, std::move(devices)};
  ShowToolbarPopover(kDeviceChooser, DeviceChooserBounds(entries.size()), darkTheme, uiLanguage,
                     entries, token, /*ai_advanced=*/false);
  // The popover may fail to open, as when the window is already closing. The stored entry is then
  // dropped and the request cancelled.
  if (popoverKind != kDeviceChooser) {
    pendingMediaRequests.erase(token);
    callback->Cancel();
    return true;
  }
  // The task carries only the token, so a request that is answered or replaced before it fires is
  // not found. The tests expect expiry at 60000 ms.
  CefPostDelayedTask(
      TID_UI,
      base::BindOnce(&TavrinHandler::ExpireMediaRequest, CefRefPtr<TavrinHandler>(this), token),
      kMediaRequestTimeoutMs);
  return true;
}

// Returns false only when no request waits under the token; a cancel and a grant both return true.
bool TavrinHandler::ResolveMediaRequest(const std::string& token, bool allow,
                                        const std::string& audio_id, const std::string& video_id,
                                        bool remember) {
  if (token.empty()) return false;
  // Taking the entry out makes the first answer final: a second answer or the later time-out finds
  // nothing.
  std::optional<PendingMediaRequest> request = TakeEntry(pendingMediaRequests, token);
  if (!request) return false;
  if (!request->callback) return true;

  const std::string key = request->origin + "|" + request->permissionKind;
  if (!allow) {
    if (remember) ChangeSitePermissions([&](SitePermissionMap& map) { map[key] = "deny"; });
    request->callback->Cancel();
    return true;
  }
  // An allow naming a device that was not offered stores neither a decision nor a preference.
  if (!ChosenDevicesOffered(*request, audio_id, video_id)) {
    request->callback->Cancel();
    return true;
  }
  CefRefPtr<CefBrowserHost> host = request->browser ? request->browser->GetHost() : nullptr;
  CefRefPtr<CefRequestContext> context = host ? host->GetRequestContext() : nullptr;
  const uint32_t requested = request->requestedMedia;
  // Continue takes only bits, so the chosen ids are passed on as the context's default capture
  // devices, audio before video, for requested groups only.
  if (requested & CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE) {
    SetStringPreference(context, kDefaultAudioCaptureDevice, audio_id);
  }
  if (requested & CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE) {
    SetStringPreference(context, kDefaultVideoCaptureDevice, video_id);
  }
  if (remember) ChangeSitePermissions([&](SitePermissionMap& map) { map[key] = "allow"; });
  // An unknown bit, such as 0x40, is dropped and never granted.
  request->callback->Continue(GrantedMediaBits(requested));
  return true;
}

void TavrinHandler::ExpireMediaRequest(const std::string& token) {
  // False means the request had already ended, so a popover that may belong to a later request is
  // left alone.
  if (!ResolveMediaRequest(token, /*allow=*/false, "", "", /*remember=*/false)) return;
  // notify=true sends the interface page one closed event.
  if (popoverKind == kDeviceChooser && popoverToken == token) HideToolbarPopover(/*notify=*/true);
}
