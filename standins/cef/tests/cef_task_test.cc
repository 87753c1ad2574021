/*
 * Tests the UI-thread task queue. TaskTest switches to the manual clock, so AdvanceClock makes
 * delays fall due and RunPendingTasks runs whatever is due. Record builds closures that append a
 * name to ran_, which lets tests compare the order of execution. The fixture tests cover ordering,
 * tasks posted during an advance, nested posts, running from the message loop, and refused posts.
 * The lifetime tests start and stop the runtime themselves, checking failure without a runtime,
 * destruction of tasks that never ran, BindOnce, and switching clocks late. The last test uses the
 * real clock and a worker thread.
 */
#include "include/cef_task.h"

#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>
#include <vector>

#include "include/test/cef_test_control.h"
#include "runtime_fixture.h"

namespace {

class TaskTest : public RuntimeTest {
 protected:
  // The clock is switched before the fixture's own setup, so every delay in these tests is
  // measured on the manual clock.
  void SetUp() override {
    cef_test::UseManualClock();
    RuntimeTest::SetUp();
  }

  // name is captured by value, so each closure owns its copy after Record returns.
  base::OnceClosure Record(std::string name) {
    return Closure([this, name] { ran_.push_back(name); });
  }

  std::vector<std::string> ran_;
};

// Both the zero and the negative delay are due at once and run in posting order. "early" and
// "early-2" are both due at 10 and run in posting order. At 9 nothing new runs, at 10 those two
// run, and at 20 "late" runs.
TEST_F(TaskTest, RunsDueTasksByDueTimeThenPostingOrder) {
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Record("late"), 20));
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Record("early"), 10));
  ASSERT_TRUE(CefPostTask(TID_UI, Record("now-1")));
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Record("early-2"), 10));
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Record("negative"), -5));

  // RunPendingTasks returns how many tasks it ran: here 2, the ones due without advancing the
  // clock.
  EXPECT_EQ(cef_test::RunPendingTasks(), 2);
  EXPECT_EQ(ran_, (std::vector<std::string>{"now-1", "negative"}));

  cef_test::AdvanceClock(9);
  EXPECT_EQ(ran_.size(), 2u) << "a delayed task ran before its time";
  cef_test::AdvanceClock(1);
  EXPECT_EQ(ran_, (std::vector<std::string>{"now-1", "negative", "early", "early-2"}));
  cef_test::AdvanceClock(10);
  EXPECT_EQ(ran_.back(), "late");
  EXPECT_EQ(cef_test::RunPendingTasks(), 0);
}

// AdvanceClock(300) moves through the span in due order. At 100, "a" posts "b" (due 150), "c" (due
// 350) and "d" (due 100). "d" runs before "e" at 120 because it is due earlier, and "c" stays
// queued.
TEST_F(TaskTest, AdvanceRunsTasksPostedMeanwhileThatFallDueInTheSpan) {
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Closure([this] {
                                   ran_.push_back("a@100");
                                   CefPostDelayedTask(TID_UI, Record("b@150"), 50);
                                   CefPostDelayedTask(TID_UI, Record("c@350"), 250);
                                   CefPostTask(TID_UI, Record("d@100"));
                                 }),
                                 100));
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Record("e@120"), 120));

  cef_test::AdvanceClock(300);
  EXPECT_EQ(ran_, (std::vector<std::string>{"a@100", "d@100", "e@120", "b@150"}));
  // The clock stands at 300: the task due at 350 needs 50 more.
  cef_test::AdvanceClock(49);
  EXPECT_EQ(ran_.size(), 4u);
  cef_test::AdvanceClock(1);
  EXPECT_EQ(ran_.back(), "c@350");
}

// The inner task runs only after the outer closure has returned, by which time outer_done is
// already true.
TEST_F(TaskTest, TaskPostedByATaskRunsAfterItNotInside) {
  bool outer_done = false;
  ASSERT_TRUE(CefPostTask(
      TID_UI, Closure([&] {
        CefPostTask(TID_UI,
                    Closure([&] { ran_.push_back(outer_done ? "inner-after" : "inner-inside"); }));
        outer_done = true;
      })));
  cef_test::RunPendingTasks();
  EXPECT_EQ(ran_, (std::vector<std::string>{"inner-after"}));
}

TEST_F(TaskTest, DueTasksRunFromTheMessageLoop) {
  ASSERT_TRUE(CefPostTask(TID_UI, Record("first")));
  ASSERT_TRUE(CefPostTask(TID_UI, Closure([this] {
                            ran_.push_back("quit");
                            CefQuitMessageLoop();
                          })));
  CefRunMessageLoop();
  EXPECT_EQ(ran_, (std::vector<std::string>{"first", "quit"}));
}

// Only TID_UI is accepted, and a null task is refused. CefCurrentlyOn is true on the test thread
// but false on a worker.
TEST_F(TaskTest, RefusesOtherThreadsAndNullTasks) {
  EXPECT_FALSE(CefPostTask(TID_IO, Record("io")));
  EXPECT_FALSE(CefPostTask(TID_FILE_BACKGROUND, Record("file")));
  EXPECT_FALSE(CefPostTask(TID_UI, CefRefPtr<CefTask>()));
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  EXPECT_FALSE(CefCurrentlyOn(TID_IO));
  bool worker_on_ui = true;
  std::thread([&] { worker_on_ui = CefCurrentlyOn(TID_UI); }).join();
  EXPECT_FALSE(worker_on_ui);
}

// No CefInitialize precedes this post, so posting fails, the closure never runs, and no thread
// counts as the UI thread.
TEST(TaskLifetimeTest, PostingFailsWithoutTheRuntime) {
  bool ran = false;
  EXPECT_FALSE(CefPostTask(TID_UI, Closure([&] { ran = true; })));
  EXPECT_FALSE(CefCurrentlyOn(TID_UI));
  EXPECT_FALSE(ran);
}

// The destructor sets the caller's flag, so a test can see when the last reference goes.
class CountedObject : public CefBaseRefCounted {
 public:
  explicit CountedObject(bool* destroyed) : destroyed_(destroyed) {}
  ~CountedObject() override { *destroyed_ = true; }
  void Touch() { touched = true; }
  bool touched = false;

 private:
  bool* destroyed_;
  IMPLEMENT_REFCOUNTING(CountedObject);
};

// A task that does nothing when run; its destructor flags when the queue lets it go.
class FlagTask : public CefTask {
 public:
  explicit FlagTask(bool* destroyed) : destroyed_(destroyed) {}
  ~FlagTask() override { *destroyed_ = true; }
  void Execute() override {}

 private:
  bool* destroyed_;
  IMPLEMENT_REFCOUNTING(FlagTask);
};

// Both tasks are delayed 60 s and never run. CefShutdown must release the task object and the
// reference that BindOnce holds on CountedObject. After shutdown, posting fails again.
TEST(TaskLifetimeTest, ShutdownDestroysTasksThatNeverRan) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  bool task_destroyed = false;
  bool bound_destroyed = false;
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, new FlagTask(&task_destroyed), 60000));
  CefRefPtr<CountedObject> object = new CountedObject(&bound_destroyed);
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, base::BindOnce(&CountedObject::Touch, object), 60000));
  // After this, the reference bound into the queued closure is the object's only owner.
  object = nullptr;
  EXPECT_FALSE(bound_destroyed) << "the bound reference should keep the object alive";

  CefShutdown();
  EXPECT_TRUE(task_destroyed);
  EXPECT_TRUE(bound_destroyed);
  EXPECT_FALSE(CefPostTask(TID_UI, new FlagTask(&task_destroyed)));
}

// Here the object is bound as a raw pointer. Running the closure through std::move leaves it null.
// A move-only unique_ptr is bound and handed on: 2 + 40 gives 42.
TEST(TaskLifetimeTest, BindOnceCallsMemberFunctionsAndPassesArguments) {
  bool destroyed = false;
  CefRefPtr<CountedObject> object = new CountedObject(&destroyed);
  base::OnceClosure touch = base::BindOnce(&CountedObject::Touch, object.get());
  std::move(touch).Run();
  EXPECT_TRUE(object->touched);
  EXPECT_TRUE(touch.is_null());

  auto sum = base::BindOnce([](int a, std::unique_ptr<int> b) { return a + *b; }, 2,
                            std::make_unique<int>(40));
  EXPECT_EQ(std::move(sum).Run(), 42);
}

// The task was posted under the real clock. After the switch it is not yet due, and advancing the
// manual clock by its full 60000 ms runs it.
TEST(TaskLifetimeTest, ManualClockCanStartAfterInitialize) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  bool ran = false;
  ASSERT_TRUE(CefPostDelayedTask(TID_UI, Closure([&] { ran = true; }), 60000));
  cef_test::UseManualClock();
  EXPECT_EQ(cef_test::RunPendingTasks(), 0);
  cef_test::AdvanceClock(60000);
  EXPECT_TRUE(ran);
  CefShutdown();
}

// A delayed task posted from another thread arrives on the UI thread through
// the message loop, by the real clock.
TEST(TaskRealClockTest, DelayedTaskFromAWorkerRunsOnTheUiThread) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  std::atomic<bool> ran_on_ui{false};
  std::atomic<bool> posted{false};
  // The worker is joined before the loop starts, so the task waits in the queue. The loop then
  // runs it after 30 ms of real time, on the thread that called CefRunMessageLoop.
  std::thread worker([&] {
    posted = CefPostDelayedTask(TID_UI, Closure([&] {
                                  ran_on_ui = CefCurrentlyOn(TID_UI);
                                  CefQuitMessageLoop();
                                }),
                                30);
  });
  worker.join();
  ASSERT_TRUE(posted);
  CefRunMessageLoop();
  EXPECT_TRUE(ran_on_ui);
  CefShutdown();
}

}  // namespace
