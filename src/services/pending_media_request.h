#ifndef TAVRIN_SERVICES_PENDING_MEDIA_REQUEST_H_
#define TAVRIN_SERVICES_PENDING_MEDIA_REQUEST_H_

#include <cstdint>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_permission_handler.h"

// A capture device the chooser offers: kind "camera", "microphone" or
// "screen".
struct MediaDeviceInfo {
  std::string id;
  std::string label;
  std::string kind;
};

// A camera, microphone or screen request waiting in the device chooser, kept
// under "media-" and a counter; one at a time.
struct PendingMediaRequest {
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefMediaAccessCallback> callback;
  std::string origin;  // normalised
  std::string permissionKind;
  uint32_t requestedMedia = 0;  // the runtime's media permission bits
  std::vector<MediaDeviceInfo> devices;
};

#endif  // TAVRIN_SERVICES_PENDING_MEDIA_REQUEST_H_
