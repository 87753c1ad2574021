#ifndef CEF_INCLUDE_CEF_TASK_H_
#define CEF_INCLUDE_CEF_TASK_H_

#include <cstdint>

#include "include/cef_base.h"

// Work to run later on a runtime thread.
class CefTask : public virtual CefBaseRefCounted {
 public:
  virtual void Execute() = 0;
};

// Callable from any thread. Tasks run on |thread_id| in the order of their
// due time, then of posting. Returns false when the task cannot be queued.
bool CefPostTask(CefThreadId thread_id, CefRefPtr<CefTask> task);
bool CefPostDelayedTask(CefThreadId thread_id, CefRefPtr<CefTask> task, int64_t delay_ms);

// Whether the calling thread is |thread_id|.
bool CefCurrentlyOn(CefThreadId thread_id);

#endif  // CEF_INCLUDE_CEF_TASK_H_
