#ifndef CEF_SRC_ENGINE_WINDOW_PICTURES_H_
#define CEF_SRC_ENGINE_WINDOW_PICTURES_H_

#include <condition_variable>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "src/engine/pixel_file_reader.h"

namespace engine {

// Watches the pixel helper's file on a thread of its own and hands every
// new picture of a window, and every copy the engine made since this
// started, to the UI thread. Only the newest picture of a slot waits for the
// UI thread; a torn read is tried again at the next look. Of one look, the
// copy is handed on before the pictures. The pointer starts off every
// window of the engine's screen.
class WindowPictures {
 public:
  // |deliver| runs on the UI thread with a slot and its newest picture.
  using Deliver =
      std::function<void(std::uint32_t slot, std::shared_ptr<const WindowPicture> picture)>;
  // |copied| runs on the UI thread with the engine's copy's text (nothing:
  // the engine's clipboard holds no text).
  using Copied = std::function<void(const std::optional<std::string>& text)>;
  WindowPictures(std::unique_ptr<PixelFileReader> file, Deliver deliver, Copied copied);
  // Stops the thread; pictures not yet delivered are dropped.
  ~WindowPictures();
  WindowPictures(const WindowPictures&) = delete;
  WindowPictures& operator=(const WindowPictures&) = delete;

  // A pointer event the helper makes on the engine's screen (UI thread).
  void SendPointer(pixel_file::PointerKind kind, std::int32_t x, std::int32_t y) {
    file_->SendPointer(kind, x, y);
  }
  // A size for the page window placed at (|x|, |y|) on the engine's screen
  // (UI thread).
  void ResizeWindow(std::int32_t x, std::int32_t y, std::uint32_t width, std::uint32_t height) {
    file_->ResizeWindow(x, y, width, height);
  }
  // The system clipboard's text for the engine (UI thread).
  void PublishSystemCopy(std::optional<std::string_view> text) { file_->PublishSystemCopy(text); }

 private:
  // Pictures read and not yet delivered, by slot, shared with the task
  // that delivers them.
  struct Waiting {
    std::mutex mutex;
    std::map<std::uint32_t, std::shared_ptr<const WindowPicture>> pictures;
    bool delivery_posted = false;
  };
  void Run();
  // A picture of |slot| to read into, whose memory is reused: the one that
  // waits for the UI thread, taken back, or one that nobody holds any more;
  // else a new one.
  std::shared_ptr<WindowPicture> FreePicture(std::uint32_t slot);
  void Hand(std::uint32_t slot, std::shared_ptr<const WindowPicture> picture);
  // Hands on the engine's copy when there is a new one.
  void LookForCopy();

  const std::unique_ptr<PixelFileReader> file_;
  const Deliver deliver_;
  const Copied copied_;
  std::uint32_t copy_seen_;  // the sequence number of the engine's copy handed on
  const std::shared_ptr<Waiting> waiting_ = std::make_shared<Waiting>();
  // The pictures made for each slot, by the reader thread alone.
  std::vector<std::vector<std::shared_ptr<WindowPicture>>> pictures_;
  std::mutex mutex_;
  std::condition_variable wake_;
  bool stopping_ = false;  // under mutex_
  std::thread thread_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_WINDOW_PICTURES_H_
