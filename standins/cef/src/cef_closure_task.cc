/*
 * Wraps a base::OnceClosure in a CefTask, so closures can go through the task-based CefPostTask
 * and CefPostDelayedTask.
 */
#include "include/wrapper/cef_closure_task.h"

namespace {

class ClosureTask final : public CefTask {
 public:
  explicit ClosureTask(base::OnceClosure closure) : closure_(std::move(closure)) {}

  void Execute() override {
    // Running the closure consumes it, so it runs at most once. A null or already-run closure is
    // skipped.
    if (closure_) std::move(closure_).Run();
  }

 private:
  base::OnceClosure closure_;

  IMPLEMENT_REFCOUNTING(ClosureTask);
};

}  // namespace

CefRefPtr<CefTask> CefCreateClosureTask(base::OnceClosure closure) {
  return new ClosureTask(std::move(closure));
}

bool CefPostTask(CefThreadId thread_id, base::OnceClosure closure) {
  return CefPostTask(thread_id, CefCreateClosureTask(std::move(closure)));
}

bool CefPostDelayedTask(CefThreadId thread_id, base::OnceClosure closure, int64_t delay_ms) {
  return CefPostDelayedTask(thread_id, CefCreateClosureTask(std::move(closure)), delay_ms);
}
