#ifndef TAVRIN_SERVICES_CAPTURE_DEVICE_PREFERENCES_H_
#define TAVRIN_SERVICES_CAPTURE_DEVICE_PREFERENCES_H_

#include <string>

#include "include/cef_request_context.h"

// The default capture devices of a request context. The video name ends in
// "Device" with a capital D, as the engine spells it.
inline constexpr char kDefaultAudioCaptureDevice[] = "media.default_audio_capture_device";
inline constexpr char kDefaultVideoCaptureDevice[] = "media.default_video_capture_Device";

// Sets the string preference |name| of |context| to |value|, when the
// context lets it be set. An empty value and "default" (the system's own
// device) change nothing; a failure is not reported.
void SetStringPreference(CefRefPtr<CefRequestContext> context, const std::string& name,
                         const std::string& value);

#endif  // TAVRIN_SERVICES_CAPTURE_DEVICE_PREFERENCES_H_
