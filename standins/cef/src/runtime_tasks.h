#ifndef CEF_SRC_RUNTIME_TASKS_H_
#define CEF_SRC_RUNTIME_TASKS_H_

#include <functional>

// Runs |task| later on the UI thread, after the tasks posted before it, as a
// CefPostTask task. The runtime's own asynchronous steps (loads, closing) go
// through here.
void PostRuntimeTask(std::function<void()> task);
// The same, |delay_ms| later.
void PostDelayedRuntimeTask(std::function<void()> task, int delay_ms);

#endif  // CEF_SRC_RUNTIME_TASKS_H_
