/*
 * Turns a request's permission bits and the found cameras and microphones into the chooser's
 * ordered device list, its popover entries and its height. Afterwards it checks an allow against
 * that list and masks the bits to grant. The handler builds the list, derives entries and bounds,
 * and stores the list with the pending request. An answer is later checked with
 * ChosenDevicesOffered and granted with GrantedMediaBits, and no state is kept between calls.
 */
#include "services/media_device_choices.h"

#include <algorithm>
#include <utility>

#include "include/cef_permission_handler.h"

namespace {

constexpr uint32_t kAudio = CEF_MEDIA_PERMISSION_DEVICE_AUDIO_CAPTURE;
constexpr uint32_t kVideo = CEF_MEDIA_PERMISSION_DEVICE_VIDEO_CAPTURE;
// Either desktop bit counts, so a sound-only desktop request still adds the screen entry and is
// refused together with video.
constexpr uint32_t kDesktop =
    CEF_MEDIA_PERMISSION_DESKTOP_AUDIO_CAPTURE | CEF_MEDIA_PERMISSION_DESKTOP_VIDEO_CAPTURE;

constexpr int kChooserX = 16;
constexpr int kChooserY = 118;
constexpr int kChooserWidth = 420;
// Each entry adds 42 to a fixed 174.
constexpr int kEntryHeight = 42;
constexpr int kChooserFrameHeight = 174;
constexpr int kChooserMinHeight = 220;
constexpr int kChooserMaxHeight = 470;

bool HasKind(const std::vector<MediaDeviceInfo>& devices, const std::string& kind) {
  return std::any_of(devices.begin(), devices.end(),
                     [&](const MediaDeviceInfo& device) { return device.kind == kind; });
}

bool Offers(const std::vector<MediaDeviceInfo>& devices, const std::string& kind,
            const std::string& id) {
  return std::any_of(devices.begin(), devices.end(), [&](const MediaDeviceInfo& device) {
    // Kind and id must both match, so a camera's id given as the microphone id fails.
    return device.kind == kind && device.id == id;
  });
}

void AppendFound(std::vector<MediaDeviceInfo>& list, std::vector<MediaDeviceInfo> found) {
  // The first twelve are kept in found order.
  if (found.size() > kMaxDevicesPerKind) found.resize(kMaxDevicesPerKind);
  list.insert(list.end(), std::make_move_iterator(found.begin()),
              std::make_move_iterator(found.end()));
}

}  // namespace

bool AsksCameraAndScreen(uint32_t requested) {
  return (requested & kVideo) && (requested & kDesktop);
}

std::vector<MediaDeviceInfo> BuildMediaDeviceChoices(uint32_t requested,
                                                     std::vector<MediaDeviceInfo> cameras,
                                                     std::vector<MediaDeviceInfo> microphones,
                                                     bool english) {
  std::vector<MediaDeviceInfo> list;
  if (requested & kVideo) {
    AppendFound(list, std::move(cameras));
    // Only cameras are in the list here, so the default camera appears only when none were found.
    if (!HasKind(list, "camera")) {
      list.push_back({"default", english ? "Windows default camera" : "Windows varsayılan kamerası",
                      "camera"});
    }
  }
  if (requested & kAudio) {
    AppendFound(list, std::move(microphones));
    // Only microphone entries match, so cameras already in the list do not count.
    if (!HasKind(list, "microphone")) {
      list.push_back({"default",
                      english ? "Windows default microphone" : "Windows varsayılan mikrofonu",
                      "microphone"});
    }
  }
  if (requested & kDesktop) {
    // One screen entry with id default, whichever desktop bits were set.
    list.push_back(
        {"default",
         english ? "Windows screen and window picker" : "Windows ekran ve pencere seçici",
         "screen"});
  }
  return list;
}

std::vector<AddressSuggestion> DeviceChooserEntries(const std::vector<MediaDeviceInfo>& devices) {
  std::vector<AddressSuggestion> entries;
  entries.reserve(devices.size());
  for (const MediaDeviceInfo& device : devices) {
    // Any other kind, such as screen, gets the third glyph.
    const char* icon = device.kind == "camera" ? "◉" : device.kind == "microphone" ? "◎" : "▣";
    entries.push_back({device.label, device.id, device.kind, icon});
  }
  return entries;
}

CefRect DeviceChooserBounds(size_t device_count) {
  // Rows are capped at 470 / 42 = 11 before the int cast, so SIZE_MAX cannot overflow the product.
  // Eight entries give 510, cut to 470; zero give 174, raised to 220.
  const size_t rows = std::min<size_t>(device_count, kChooserMaxHeight / kEntryHeight);
  const int height = std::clamp(kEntryHeight * static_cast<int>(rows) + kChooserFrameHeight,
                                kChooserMinHeight, kChooserMaxHeight);
  return CefRect(kChooserX, kChooserY, kChooserWidth, height);
}

bool ChosenDevicesOffered(const PendingMediaRequest& request, const std::string& audio_id,
                          const std::string& video_id) {
  if ((request.requestedMedia & kAudio) && !Offers(request.devices, "microphone", audio_id)) {
    return false;
  }
  // A group that was not requested, and desktop capture, need no id.
  if ((request.requestedMedia & kVideo) && !Offers(request.devices, "camera", video_id)) {
    return false;
  }
  return true;
}

// For example, video | 0x10 | 0x80000000 grants video alone.
uint32_t GrantedMediaBits(uint32_t requested) { return requested & (kAudio | kVideo | kDesktop); }
