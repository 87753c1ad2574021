#include "src/task_queue.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <vector>

namespace cef_internal {
namespace {

int64_t RealNow() {
  return std::chrono::duration_cast<std::chrono::milliseconds>(
             std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

constexpr uint64_t kAnySequence = std::numeric_limits<uint64_t>::max();

}  // namespace

TaskQueue& TaskQueue::Get() {
  static TaskQueue queue;
  return queue;
}

void TaskQueue::Open(HWND window) {
  std::lock_guard lock(mutex_);
  window_ = window;
  wake_pending_ = false;
  timer_armed_ = false;
}

void TaskQueue::Close() {
  std::map<Key, CefRefPtr<CefTask>> never_run;
  {
    std::lock_guard lock(mutex_);
    never_run.swap(tasks_);
    window_ = nullptr;
  }
  // Released outside the lock: a task's destructor may try to post.
  never_run.clear();
}

bool TaskQueue::Post(CefRefPtr<CefTask> task, int64_t delay_ms) {
  if (!task) return false;
  std::lock_guard lock(mutex_);
  if (!window_) return false;
  const int64_t now = NowLocked();
  const Key key{now + std::max<int64_t>(delay_ms, 0), next_sequence_++};
  const bool earliest = tasks_.empty() || key < tasks_.begin()->first;
  tasks_.emplace(key, std::move(task));
  // A due task needs a run; a new earliest delayed task needs the timer
  // re-armed, which the UI thread does when woken.
  if (earliest || key.first <= now) PostWakeLocked();
  return true;
}

void TaskQueue::PostWakeLocked() {
  if (wake_pending_ || !window_) return;
  wake_pending_ = PostMessageW(window_, kWakeMessage, 0, 0) != FALSE;
}

void TaskQueue::OnWake() {
  uint64_t sequence_limit = 0;
  {
    std::lock_guard lock(mutex_);
    wake_pending_ = false;
    sequence_limit = next_sequence_;
  }
  // Tasks posted while these run wait for the next wake, so a task that
  // keeps posting cannot starve the thread's other messages.
  while (CefRefPtr<CefTask> task = TakeDue(Now(), sequence_limit)) {
    task->Execute();
  }
  ArmDelivery();
}

void TaskQueue::ArmDelivery() {
  std::lock_guard lock(mutex_);
  if (!window_) return;
  const int64_t wait = tasks_.empty() ? 0 : tasks_.begin()->first.first - NowLocked();
  if (wait > 0 && !manual_clock_) {
    // Replaces the timer, if one is armed.
    const int64_t capped = std::min<int64_t>(wait, USER_TIMER_MAXIMUM);
    timer_armed_ = SetTimer(window_, kTimerId, static_cast<UINT>(capped), nullptr) != 0;
    return;
  }
  // Under Wine every timer call crosses the Wine server, so a timer that is
  // not armed is left alone.
  if (timer_armed_) {
    KillTimer(window_, kTimerId);
    timer_armed_ = false;
  }
  if (!tasks_.empty() && wait <= 0) PostWakeLocked();
}

CefRefPtr<CefTask> TaskQueue::TakeDue(int64_t limit, uint64_t sequence_limit) {
  std::lock_guard lock(mutex_);
  for (auto it = tasks_.begin(); it != tasks_.end() && it->first.first <= limit; ++it) {
    if (it->first.second < sequence_limit) {
      CefRefPtr<CefTask> task = std::move(it->second);
      tasks_.erase(it);
      return task;
    }
  }
  return nullptr;
}

int64_t TaskQueue::Now() {
  std::lock_guard lock(mutex_);
  return NowLocked();
}

int64_t TaskQueue::NowLocked() const { return manual_clock_ ? manual_now_ : RealNow(); }

void TaskQueue::UseManualClock() {
  std::lock_guard lock(mutex_);
  if (manual_clock_) return;
  manual_now_ = RealNow();
  manual_clock_ = true;
}

bool TaskQueue::IsManualClock() {
  std::lock_guard lock(mutex_);
  return manual_clock_;
}

void TaskQueue::UseRealClock() {
  std::lock_guard lock(mutex_);
  manual_clock_ = false;
}

void TaskQueue::AdvanceClock(int64_t ms) {
  int64_t target = 0;
  {
    std::lock_guard lock(mutex_);
    if (!manual_clock_ || ms < 0) return;
    target = manual_now_ + ms;
  }
  for (;;) {
    CefRefPtr<CefTask> task;
    {
      std::lock_guard lock(mutex_);
      auto first = tasks_.begin();
      if (first == tasks_.end() || first->first.first > target) {
        manual_now_ = target;
        break;
      }
      manual_now_ = std::max(manual_now_, first->first.first);
      task = std::move(first->second);
      tasks_.erase(first);
    }
    task->Execute();
  }
}

int TaskQueue::RunPendingTasks() {
  int ran = 0;
  while (CefRefPtr<CefTask> task = TakeDue(Now(), kAnySequence)) {
    task->Execute();
    ++ran;
  }
  return ran;
}

}  // namespace cef_internal
