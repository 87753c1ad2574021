/*
 * Counts successive presses against the last press kept.
 */
#include "src/engine/click_counter.h"

#include <algorithm>
#include <cstdlib>

namespace engine {

namespace {

constexpr int kMostClicks = 3;

}  // namespace

int ClickCounter::OnPress(int button, POINT point, DWORD time_ms, const ClickSlop& slop) {
  // Unsigned subtraction keeps the gap right across a wrap of the tick count. The box is centred,
  // so a width of 4 allows 2 either way.
  const bool follows = count_ > 0 && button == button_ && time_ms - time_ms_ <= slop.time_ms &&
                       std::abs(point.x - point_.x) <= slop.width / 2 &&
                       std::abs(point.y - point_.y) <= slop.height / 2;
  count_ = follows ? std::min(count_ + 1, kMostClicks) : 1;
  button_ = button;
  point_ = point;
  time_ms_ = time_ms;
  return count_;
}

}  // namespace engine
