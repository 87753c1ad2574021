#ifndef CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_
#define CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_

#include <cstdint>

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_frame.h"

// What a media request (getUserMedia, getDisplayMedia) asks for.
typedef enum {
  CEF_MEDIA_PERMISSION_NONE = 0,
  CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE = 1 << 0,
  CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE = 1 << 1,
  CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE = 1 << 2,
  CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE = 1 << 3,
} cef_media_access_permission_types_t;

// What a permission prompt asks for; one prompt may carry several.
typedef enum {
  CEF_PERMISSION_TYPE_NONE = 0,
  CEF_PERMISSION_TYPE_AR_SESSION = 1 << 0,
  CEF_PERMISSION_TYPE_CAMERA_PAN_TILT_ZOOM = 1 << 1,
  CEF_PERMISSION_TYPE_CAMERA_STREAM = 1 << 2,
  CEF_PERMISSION_TYPE_CAPTURED_SURFACE_CONTROL = 1 << 3,
  CEF_PERMISSION_TYPE_CLIPBOARD = 1 << 4,
  CEF_PERMISSION_TYPE_TOP_LEVEL_STORAGE_ACCESS = 1 << 5,
  CEF_PERMISSION_TYPE_DISK_QUOTA = 1 << 6,
  CEF_PERMISSION_TYPE_LOCAL_FONTS = 1 << 7,
  CEF_PERMISSION_TYPE_GEOLOCATION = 1 << 8,
  CEF_PERMISSION_TYPE_HAND_TRACKING = 1 << 9,
  CEF_PERMISSION_TYPE_IDENTITY_PROVIDER = 1 << 10,
  CEF_PERMISSION_TYPE_IDLE_DETECTION = 1 << 11,
  CEF_PERMISSION_TYPE_MIC_STREAM = 1 << 12,
  CEF_PERMISSION_TYPE_MIDI_SYSEX = 1 << 13,
  CEF_PERMISSION_TYPE_MULTIPLE_DOWNLOADS = 1 << 14,
  CEF_PERMISSION_TYPE_NOTIFICATIONS = 1 << 15,
  CEF_PERMISSION_TYPE_KEYBOARD_LOCK = 1 << 16,
  CEF_PERMISSION_TYPE_POINTER_LOCK = 1 << 17,
  CEF_PERMISSION_TYPE_PROTECTED_MEDIA_IDENTIFIER = 1 << 18,
  CEF_PERMISSION_TYPE_REGISTER_PROTOCOL_HANDLER = 1 << 19,
  CEF_PERMISSION_TYPE_STORAGE_ACCESS = 1 << 20,
  CEF_PERMISSION_TYPE_VR_SESSION = 1 << 21,
  CEF_PERMISSION_TYPE_WEB_APP_INSTALLATION = 1 << 22,
  CEF_PERMISSION_TYPE_WINDOW_MANAGEMENT = 1 << 23,
  CEF_PERMISSION_TYPE_FILE_SYSTEM_ACCESS = 1 << 24,
  CEF_PERMISSION_TYPE_LOCAL_NETWORK_ACCESS = 1 << 25,
  CEF_PERMISSION_TYPE_LOCAL_NETWORK = 1 << 26,
} cef_permission_request_types_t;

// The one answer to a permission prompt, for all it asked.
typedef enum {
  CEF_PERMISSION_RESULT_ACCEPT,
  CEF_PERMISSION_RESULT_DENY,
  CEF_PERMISSION_RESULT_DISMISS,
  CEF_PERMISSION_RESULT_IGNORE,
} cef_permission_request_result_t;

// Answers a media request. Answer once; releasing the callback without an
// answer denies the request.
class CefMediaAccessCallback : public virtual CefBaseRefCounted {
 public:
  // Grants |allowed_permissions| (cef_media_access_permission_types_t bits).
  virtual void Continue(uint32_t allowed_permissions) = 0;
  virtual void Cancel() = 0;
};

// Answers a permission prompt. Answer once.
class CefPermissionPromptCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Continue(cef_permission_request_result_t result) = 0;
};

// Permission requests of a browser's pages. UI thread.
class CefPermissionHandler : public virtual CefBaseRefCounted {
 public:
  // A page asks for cameras, microphones or screen capture. True takes the
  // request: answer through |callback| now or later. False leaves it to the
  // runtime, which denies it.
  virtual bool OnRequestMediaAccessPermission(CefRefPtr<CefBrowser> /*browser*/,
                                              CefRefPtr<CefFrame> /*frame*/,
                                              const CefString& /*requesting_origin*/,
                                              uint32_t /*requested_permissions*/,
                                              CefRefPtr<CefMediaAccessCallback> /*callback*/) {
    return false;
  }
  // A page asks for other permissions (cef_permission_request_types_t bits).
  // True takes the prompt: answer through |callback| now or later. False
  // leaves it to the runtime, which ignores it.
  virtual bool OnShowPermissionPrompt(CefRefPtr<CefBrowser> /*browser*/, uint64_t /*prompt_id*/,
                                      const CefString& /*requesting_origin*/,
                                      uint32_t /*requested_permissions*/,
                                      CefRefPtr<CefPermissionPromptCallback> /*callback*/) {
    return false;
  }
  // A prompt taken by OnShowPermissionPrompt has ended with |result|.
  virtual void OnDismissPermissionPrompt(CefRefPtr<CefBrowser> /*browser*/, uint64_t /*prompt_id*/,
                                         cef_permission_request_result_t /*result*/) {}
};

#endif  // CEF_INCLUDE_CEF_PERMISSION_HANDLER_H_
