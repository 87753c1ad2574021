#include "include/cef_task.h"

#include "src/runtime_state.h"
#include "src/task_queue.h"

// Only the UI thread exists in this runtime; tasks for any other thread are
// refused.
bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task) {
  return CefPostDelayedTask(thread_id, std::move(task), 0);
}

bool CefPostDelayedTask(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms) {
  if (thread_id != TID_UI) return false;
  return cef_internal::TaskQueue::Get().Post(std::move(task), delay_ms);
}

bool CefCurrentlyOn(CefThreadId thread_id) {
  const DWORD ui_thread = cef_internal::Runtime().ui_thread_id;
  return thread_id == TID_UI && ui_thread != 0 && ui_thread == GetCurrentThreadId();
}
