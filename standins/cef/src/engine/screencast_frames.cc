#include "src/engine/screencast_frames.h"

#include <optional>

#include "src/base64_decode.h"

namespace engine {

void DecodeScreencastFrame(DevToolsMessage& event) {
  if (event.method != "Page.screencastFrame") return;
  const std::optional<std::string> image = Base64Decode(event.params->GetString("data").ToString());
  event.params->Remove("data");
  if (!image) return;
  if (std::optional<Bitmap> bitmap = DecodeImage(image->data(), image->size())) {
    event.frame = std::make_shared<const Bitmap>(std::move(*bitmap));
  }
}

}  // namespace engine
