#ifndef CEF_SRC_TASK_QUEUE_H_
#define CEF_SRC_TASK_QUEUE_H_

#include <windows.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <utility>

#include "include/cef_task.h"

namespace cef_internal {

// The UI thread's tasks, ordered by (due time, posting order). Any thread
// may post; tasks run on the UI thread, delivered through the hidden
// window: a coalesced wake message for due tasks and one timer for the
// earliest delayed task. Window messages, unlike thread messages, are also
// dispatched by modal loops, so tasks keep running inside a MessageBox.
class TaskQueue {
 public:
  static constexpr UINT kWakeMessage = WM_APP + 1;
  static constexpr UINT_PTR kTimerId = 1;

  static TaskQueue& Get();

  // Starts accepting tasks, delivered to |window|.
  void Open(HWND window);
  // Stops accepting tasks and destroys those that never ran.
  void Close();

  bool Post(CefRefPtr<CefTask> task, int64_t delay_ms);

  // UI thread, from the window's wake message and timer: runs the tasks
  // that are due and were posted before this call, then re-arms delivery.
  void OnWake();

  // Milliseconds on the queue's clock.
  int64_t Now();
  void UseManualClock();
  bool IsManualClock();
  void UseRealClock();
  void AdvanceClock(int64_t ms);
  int RunPendingTasks();

 private:
  using Key = std::pair<int64_t, uint64_t>;  // due time, posting order

  int64_t NowLocked() const;
  // Takes the first task due at or before |limit| and posted before
  // |sequence_limit|, or none.
  CefRefPtr<CefTask> TakeDue(int64_t limit, uint64_t sequence_limit);
  void PostWakeLocked();
  void ArmDelivery();

  std::mutex mutex_;
  std::map<Key, CefRefPtr<CefTask>> tasks_;
  uint64_t next_sequence_ = 0;
  HWND window_ = nullptr;
  bool wake_pending_ = false;
  bool timer_armed_ = false;
  bool manual_clock_ = false;
  int64_t manual_now_ = 0;
};

}  // namespace cef_internal

#endif  // CEF_SRC_TASK_QUEUE_H_
