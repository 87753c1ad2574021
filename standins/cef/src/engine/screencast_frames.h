#ifndef CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_
#define CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_

#include "src/engine/devtools_message.h"

namespace engine {

// Reader thread: decodes a "Page.screencastFrame" event's image into
// |event.frame| and drops the encoded copy; other events pass unchanged.
void DecodeScreencastFrame(DevToolsMessage& event);

}  // namespace engine

#endif  // CEF_SRC_ENGINE_SCREENCAST_FRAMES_H_
