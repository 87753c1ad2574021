#ifndef TAVRIN_SERVICES_MEDIA_DEVICES_H_
#define TAVRIN_SERVICES_MEDIA_DEVICES_H_

#include <functional>
#include <vector>

#include "services/pending_media_request.h"

// The capture devices of this computer, at most 12 of each kind, in the
// order the system lists them; empty when the list cannot be read.

// Media Foundation's video capture sources: the symbolic link as id.
// Media Foundation is started and shut down within the call.
std::vector<MediaDeviceInfo> EnumerateCameras();

// Core Audio's active capture endpoints: the endpoint id as id. Uses COM as
// the calling thread has it (the UI thread's runtime initialises it) and
// never initialises COM itself: on a thread without COM the list is empty.
std::vector<MediaDeviceInfo> EnumerateMicrophones();

// Where the device lists come from; tests give their own.
struct MediaDeviceSources {
  std::function<std::vector<MediaDeviceInfo>()> cameras = EnumerateCameras;
  std::function<std::vector<MediaDeviceInfo>()> microphones = EnumerateMicrophones;
};

#endif  // TAVRIN_SERVICES_MEDIA_DEVICES_H_
