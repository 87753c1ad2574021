#ifndef CEF_SRC_ENGINE_FRAME_DECODER_H_
#define CEF_SRC_ENGINE_FRAME_DECODER_H_

#include <condition_variable>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "src/bitmap.h"
#include "src/engine/screencast_frames.h"

namespace engine {

// Decodes the engine's screencast frames on a thread of its own, so that
// neither the reader nor the UI thread waits for a decode. Only the newest
// frame of a page waits: one that a newer frame of the same page overtakes
// is dropped undecoded, so a busy decoder never paints the past.
class FrameDecoder {
 public:
  // |deliver| runs on the UI thread with a page's session, its newest
  // frame, and how many frames came for it since the last delivery (the
  // dropped ones included).
  using Deliver = std::function<void(const std::string& session,
                                     std::shared_ptr<const Bitmap> frame, int frames_received)>;
  explicit FrameDecoder(Deliver deliver);
  // Drops what waits and waits for the decode in progress.
  ~FrameDecoder();
  FrameDecoder(const FrameDecoder&) = delete;
  FrameDecoder& operator=(const FrameDecoder&) = delete;

  // Any thread.
  void Add(ScreencastFrame frame);

 private:
  struct Waiting {
    std::string data;
    int frames_received = 0;
  };
  void Run();

  const Deliver deliver_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::map<std::string, Waiting> waiting_;  // by session; under mutex_
  bool stopping_ = false;                   // under mutex_
  std::thread thread_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_FRAME_DECODER_H_
