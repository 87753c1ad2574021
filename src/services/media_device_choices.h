#ifndef TAVRIN_SERVICES_MEDIA_DEVICE_CHOICES_H_
#define TAVRIN_SERVICES_MEDIA_DEVICE_CHOICES_H_

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "include/internal/cef_types_geometry.h"
#include "popover/address_suggestion.h"
#include "services/pending_media_request.h"

// What the device chooser offers for a media request, and what an answer
// may grant. Requests carry the runtime's media access bits.

inline constexpr size_t kMaxDevicesPerKind = 12;

// A camera and a screen source would be one choice in the chooser, so a
// request for both cannot be shown: the user could not see what is granted.
bool AsksCameraAndScreen(uint32_t requested);

// In the order shown: the cameras (at most 12) when video is requested, or
// the default camera entry when none was found; the same for microphones
// when audio is requested; the screen entry when desktop capture is
// requested. Labels of the default entries are English when |english|.
std::vector<MediaDeviceInfo> BuildMediaDeviceChoices(uint32_t requested,
                                                     std::vector<MediaDeviceInfo> cameras,
                                                     std::vector<MediaDeviceInfo> microphones,
                                                     bool english);

// The chooser's entries: label as title, id as address, kind, and a glyph.
std::vector<AddressSuggestion> DeviceChooserEntries(const std::vector<MediaDeviceInfo>& devices);

// Where the chooser opens (DIP, in the main window's client area): its height
// grows with the entries, from 220 to 470.
CefRect DeviceChooserBounds(size_t device_count);

// Whether an answer that allows |request| names offered devices: a
// microphone when audio was requested, a camera when video was.
bool ChosenDevicesOffered(const PendingMediaRequest& request, const std::string& audio_id,
                          const std::string& video_id);

// The bits an allowed request is granted: those of every group the chooser
// showed, so nothing the user did not see.
uint32_t GrantedMediaBits(uint32_t requested);

#endif  // TAVRIN_SERVICES_MEDIA_DEVICE_CHOICES_H_
