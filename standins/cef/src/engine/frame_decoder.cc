/*
 * Decodes screencast frames on a worker thread. Add keeps only each page's newest frame in
 * waiting_ under mutex_ and wakes Run. Run takes pages in turn, decodes outside the lock and posts
 * each result to the UI thread. The destructor sets stopping_ and joins the thread.
 */
#include "src/engine/frame_decoder.h"

#include <optional>
#include <utility>

#include "src/base64_decode.h"
#include "src/engine/jpeg_decoder.h"
#include "src/runtime_tasks.h"

namespace engine {

FrameDecoder::FrameDecoder(Deliver deliver)
    : deliver_(std::move(deliver)), thread_([this] { Run(); }) {}

FrameDecoder::~FrameDecoder() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
    waiting_.clear();
  }
  wake_.notify_all();
  thread_.join();
}

void FrameDecoder::Add(ScreencastFrame frame) {
  {
    std::lock_guard lock(mutex_);
    // Overwrites the data of a frame not yet taken, while the count keeps growing until Run
    // removes the entry.
    Waiting& waiting = waiting_[frame.session];
    waiting.data = std::move(frame.data);
    ++waiting.frames_received;
  }
  wake_.notify_one();
}

void FrameDecoder::Run() {
  std::string session;
  for (;;) {
    Waiting frame;
    {
      std::unique_lock lock(mutex_);
      wake_.wait(lock, [this] { return stopping_ || !waiting_.empty(); });
      if (stopping_) return;
      // The pages take turns: the next one after the page decoded last.
      auto next = waiting_.upper_bound(session);
      if (next == waiting_.end()) next = waiting_.begin();
      session = next->first;
      frame = std::move(next->second);
      // Erased, so the page's next Add starts a fresh entry with a count of 1.
      waiting_.erase(next);
    }
    // Stays null when the text or the JPEG fails to decode, and is still delivered with its count.
    std::shared_ptr<const Bitmap> bitmap;
    if (const std::optional<std::string> image = Base64Decode(frame.data)) {
      if (std::optional<Bitmap> decoded = DecodeJpeg(image->data(), image->size())) {
        bitmap = std::make_shared<const Bitmap>(std::move(*decoded));
      }
    }
    PostRuntimeTask([deliver = deliver_, session, bitmap,
                     received = frame.frames_received] { deliver(session, bitmap, received); });
  }
}

}  // namespace engine
