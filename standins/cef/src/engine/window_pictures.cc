#include "src/engine/window_pictures.h"

#include <chrono>
#include <utility>
#include <vector>

#include "src/runtime_tasks.h"

namespace engine {
namespace {

// How often the file is looked at: four times per frame of a 60 Hz display.
// The helper cannot wake a Windows thread, so the reader looks.
constexpr std::chrono::milliseconds kLookEvery{4};

}  // namespace

WindowPictures::WindowPictures(std::unique_ptr<PixelFileReader> file, Deliver deliver,
                               Copied copied)
    : file_(std::move(file)),
      deliver_(std::move(deliver)),
      copied_(std::move(copied)),
      // A copy published before (for a runtime that ended) is not this
      // runtime's to put on the system's clipboard.
      copy_seen_(file_->EngineCopySequence()),
      thread_([this] { Run(); }) {
  // The engine's display starts with the pointer in its middle, where a
  // page's window may lie, and a runtime that ended before this one on the
  // same engine (each test's does) may have left it on a list that went
  // after that runtime: a list opened later would follow it.
  file_->SendPointer(pixel_file::kLeave, 0, 0);
}

WindowPictures::~WindowPictures() {
  {
    std::lock_guard lock(mutex_);
    stopping_ = true;
  }
  wake_.notify_all();
  thread_.join();
}

void WindowPictures::Run() {
  std::vector<std::uint64_t> read(file_->slot_count(), 0);  // versions handed on
  pictures_.resize(file_->slot_count());
  for (;;) {
    {
      std::unique_lock lock(mutex_);
      if (wake_.wait_for(lock, kLookEvery, [this] { return stopping_; })) return;
    }
    LookForCopy();
    for (std::uint32_t slot = 0; slot < file_->slot_count(); ++slot) {
      const std::uint64_t version = file_->Version(slot);
      if (version == read[slot]) continue;
      std::shared_ptr<WindowPicture> picture = FreePicture(slot);
      // Torn: the next look reads it again.
      if (!file_->Read(slot, picture.get())) continue;
      read[slot] = version;
      Hand(slot, std::move(picture));
    }
  }
}

void WindowPictures::LookForCopy() {
  if (file_->EngineCopySequence() == copy_seen_) return;
  // Being written: read at the next look.
  std::optional<pixel_file::ClipboardCopy> copy = file_->ReadEngineCopy();
  if (!copy) return;
  copy_seen_ = copy->sequence;
  PostRuntimeTask([copied = copied_, text = std::move(copy->text)] { copied(text); });
}

std::shared_ptr<WindowPicture> WindowPictures::FreePicture(std::uint32_t slot) {
  {
    // A picture that still waits for the UI thread is read over: the UI
    // thread gets only the newest anyway, and a slot needs no more than two
    // pictures (the one shown and the one read) however slow the UI thread.
    std::lock_guard lock(waiting_->mutex);
    waiting_->pictures.erase(slot);
  }
  std::vector<std::shared_ptr<WindowPicture>>& made = pictures_[slot];
  for (const std::shared_ptr<WindowPicture>& picture : made) {
    // Held here alone: the UI thread has let it go and cannot get it back.
    if (picture.use_count() == 1) return picture;
  }
  made.push_back(std::make_shared<WindowPicture>());
  return made.back();
}

void WindowPictures::Hand(std::uint32_t slot, std::shared_ptr<const WindowPicture> picture) {
  std::lock_guard lock(waiting_->mutex);
  waiting_->pictures[slot] = std::move(picture);
  if (waiting_->delivery_posted) return;
  waiting_->delivery_posted = true;
  PostRuntimeTask([waiting = waiting_, deliver = deliver_] {
    std::map<std::uint32_t, std::shared_ptr<const WindowPicture>> pictures;
    {
      std::lock_guard taken(waiting->mutex);
      pictures = std::move(waiting->pictures);
      waiting->pictures.clear();
      waiting->delivery_posted = false;
    }
    for (auto& [which, newest] : pictures) deliver(which, std::move(newest));
  });
}

}  // namespace engine
