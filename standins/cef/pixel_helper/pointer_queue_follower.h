#ifndef CEF_PIXEL_HELPER_POINTER_QUEUE_FOLLOWER_H_
#define CEF_PIXEL_HELPER_POINTER_QUEUE_FOLLOWER_H_

// The helper's reading of the pointer queue (pixel_file_layout.h): what to
// make of the pointer, in order, since the last look.

#include <atomic>
#include <cstdint>
#include <vector>

#include "pixel_file_layout.h"

namespace pixel_file {

class PointerQueueFollower {
 public:
  // The events queued since the last call, then the pointer's place when it
  // is new and came after them. A place that later events came after is
  // passed over (each of them has its own point); one that comes after
  // events not yet written when |queue| was looked at, or that was being
  // written, waits for the next call.
  std::vector<PointerEvent> Take(const PointerQueue& queue) {
    std::vector<PointerEvent> events;
    const std::uint32_t written = queue.written.load(std::memory_order_acquire);
    for (; made_ != written; ++made_) events.push_back(queue.events[made_ % kPointerEvents]);
    const std::uint32_t sequence = queue.place.sequence.load(std::memory_order_acquire);
    if ((sequence & 1) || sequence == place_taken_) return events;
    const std::uint32_t after = queue.place.after;
    const PointerEvent place = queue.place.event;
    std::atomic_thread_fence(std::memory_order_acquire);
    if (queue.place.sequence.load(std::memory_order_relaxed) != sequence) return events;
    if (static_cast<std::int32_t>(after - made_) > 0) return events;
    place_taken_ = sequence;
    if (after == made_) events.push_back(place);
    return events;
  }

 private:
  std::uint32_t made_ = 0;         // events taken
  std::uint32_t place_taken_ = 0;  // the sequence number of the place last taken
};

}  // namespace pixel_file

#endif  // CEF_PIXEL_HELPER_POINTER_QUEUE_FOLLOWER_H_
