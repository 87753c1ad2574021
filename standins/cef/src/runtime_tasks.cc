/*
 * Each task is wrapped in a once-callback that runs the std::function, then posted to the UI
 * thread with CefPostTask, now or after the delay.
 */
#include "src/runtime_tasks.h"

#include <utility>

#include "include/wrapper/cef_closure_task.h"

void PostRuntimeTask(std::function<void()> task) {
  CefPostTask(TID_UI, base::BindOnce([](std::function<void()> run) { run(); }, std::move(task)));
}

void PostDelayedRuntimeTask(std::function<void()> task, int delay_ms) {
  CefPostDelayedTask(
      TID_UI, base::BindOnce([](std::function<void()> run) { run(); }, std::move(task)), delay_ms);
}
