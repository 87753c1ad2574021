#ifndef CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_
#define CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_

#include <atomic>
#include <optional>
#include <string>

#include "src/engine/devtools_message.h"

namespace engine {

// A "Page.screencastFrame" event of the engine, as the reader thread takes it.
struct ScreencastFrame {
  std::string session;         // the page's session
  int screencast_session = 0;  // what the frame's acknowledgement names
  std::string data;            // the JPEG image, Base64
};

// Takes a screencast frame out of a message's |text| without reading its
// image as JSON: the Base64 text is cut out and only the small rest is
// parsed. Nothing when |text| is not a frame in the engine's usual layout
// (the method first, then the image); see ScreencastFrameOf.
std::optional<ScreencastFrame> TakeScreencastFrame(const std::string& text);
// The frame in an event already read as JSON; nothing for other events.
std::optional<ScreencastFrame> ScreencastFrameOf(const DevToolsMessage& event);

// Tests: the acknowledgement of each frame waits this long (0: none), as on
// a machine too busy to answer at once.
std::atomic<int>& FrameAckDelayMs();

}  // namespace engine

#endif  // CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_
