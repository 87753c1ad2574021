#include "src/engine/page_window_pictures.h"

#include <utility>

namespace engine {

void PageWindowPictures::Add(Picture picture) {
  if (showing_) {
    newest_ = picture;
    uncovered_ = std::move(picture);
  } else if (answered_) {
    after_answer_ = std::move(picture);
  }
  // Before the answer, every picture may show the engine's dialog.
}

void PageWindowPictures::FenceSent(int fence) {
  if (!uncovered_) return;
  Fenced fenced{fence, std::move(uncovered_)};
  if (oldest_fenced_.picture) {
    newest_fenced_ = std::move(fenced);
  } else {
    oldest_fenced_ = std::move(fenced);
  }
}

void PageWindowPictures::FenceAnswered(int fence) {
  if (newest_fenced_.picture && newest_fenced_.fence <= fence) {
    confirmed_ = std::move(newest_fenced_.picture);
    oldest_fenced_ = {};
    newest_fenced_ = {};
  } else if (oldest_fenced_.picture && oldest_fenced_.fence <= fence) {
    confirmed_ = std::move(oldest_fenced_.picture);
    oldest_fenced_ = std::exchange(newest_fenced_, {});
  }
}

void PageWindowPictures::DialogOpened() {
  if (showing_) held_ = confirmed_;
  showing_ = false;
  answered_ = false;
  after_answer_ = nullptr;
  // Drawn before the dialog or not: their fences' answers come after it.
  uncovered_ = nullptr;
  oldest_fenced_ = {};
  newest_fenced_ = {};
}

void PageWindowPictures::DialogAnswered() {
  if (!showing_) answered_ = true;
}

void PageWindowPictures::DialogClosed() {
  if (showing_) return;
  showing_ = true;
  answered_ = false;
  Picture held = std::exchange(held_, nullptr);
  if (!after_answer_) {
    newest_ = std::move(held);
    return;
  }
  // It may still show the dialog, as pictures that come after the report
  // may; the engine's picture without it follows within a frame.
  newest_ = after_answer_;
  uncovered_ = std::move(after_answer_);
}

}  // namespace engine
