#include <windows.h>

#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "include/test/cef_test_control.h"
#include "runtime_fixture.h"

namespace {

using MessageLoopTest = RuntimeTest;

constexpr wchar_t kCaption[] = L"Runtime modal test";

// Closes the box if the task under test never does, so that a failure ends
// the test instead of hanging it.
class BoxWatchdog {
 public:
  BoxWatchdog()
      : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this] {
          if (WaitForSingleObject(done_, 20000) == WAIT_OBJECT_0) return;
          if (HWND box = FindWindowW(L"#32770", kCaption))
            PostMessageW(box, WM_COMMAND, IDCANCEL, 0);
        }) {}
  ~BoxWatchdog() {
    SetEvent(done_);
    thread_.join();
    CloseHandle(done_);
  }
  BoxWatchdog(const BoxWatchdog&) = delete;
  BoxWatchdog& operator=(const BoxWatchdog&) = delete;

 private:
  HANDLE done_;
  std::thread thread_;
};

TEST_F(MessageLoopTest, TaskPostedBeforeAModalBoxRunsInsideIt) {
  BoxWatchdog watchdog;
  bool box_open = false;
  bool found_box = false;
  bool ran_before_box_returned = false;
  int box_result = 0;
  ASSERT_TRUE(CefPostTask(TID_UI, Closure([&] {
                            CefPostTask(TID_UI, Closure([&] {
                                          HWND box = FindWindowW(L"#32770", kCaption);
                                          found_box = box != nullptr && box_open;
                                          if (box) PostMessageW(box, WM_COMMAND, IDOK, 0);
                                        }));
                            box_open = true;
                            box_result =
                                MessageBoxW(nullptr, L"waiting for a task", kCaption, MB_OK);
                            box_open = false;
                            ran_before_box_returned = found_box;
                            CefQuitMessageLoop();
                          })));
  CefRunMessageLoop();
  EXPECT_TRUE(ran_before_box_returned);
  EXPECT_EQ(box_result, IDOK);
}

// Ends the popup menu if the tasks under test never do, and says so.
class MenuWatchdog {
 public:
  MenuWatchdog()
      : done_(CreateEventW(nullptr, TRUE, FALSE, nullptr)), thread_([this] {
          if (WaitForSingleObject(done_, 20000) == WAIT_OBJECT_0) return;
          fired_ = true;
          EndMenu();
        }) {}
  ~MenuWatchdog() {
    SetEvent(done_);
    thread_.join();
    CloseHandle(done_);
  }
  MenuWatchdog(const MenuWatchdog&) = delete;
  MenuWatchdog& operator=(const MenuWatchdog&) = delete;
  bool fired() const { return fired_; }

 private:
  HANDLE done_;
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

TEST_F(MessageLoopTest, TasksKeepRunningInsideAPopupMenuLoop) {
  HWND owner = CreateWindowExW(0, L"STATIC", L"menu owner", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0,
                               300, 200, nullptr, nullptr, nullptr, nullptr);
  ASSERT_TRUE(owner);
  HMENU menu = CreatePopupMenu();
  AppendMenuW(menu, MF_STRING, 1, L"item");
  MenuWatchdog watchdog;
  std::atomic<int> ran{0};
  int ran_inside_menu = -1;
  auto count = [&] {
    if (++ran == 5) EndMenu();
  };
  std::thread worker;
  ASSERT_TRUE(CefPostTask(TID_UI, Closure([&] {
    CefPostTask(TID_UI, Closure(count));
    CefPostDelayedTask(TID_UI, Closure(count), 30);
    CefPostDelayedTask(TID_UI, Closure([&] {
      count();
      CefPostTask(TID_UI, Closure(count));
      worker = std::thread([&] { CefPostDelayedTask(TID_UI, Closure(count), 20); });
    }), 60);
    // On a display other programs share, the menu can be closed by another
    // window taking the focus: it is opened again. Nothing is dispatched
    // between two menus, so every task that ran, ran inside one.
    while (ran < 5 && !watchdog.fired()) {
      TrackPopupMenuEx(menu, TPM_RETURNCMD, 20, 20, owner, nullptr);
    }
    ran_inside_menu = ran;
    CefQuitMessageLoop();
  })));
  CefRunMessageLoop();
  if (worker.joinable()) worker.join();
  DestroyMenu(menu);
  DestroyWindow(owner);
  EXPECT_EQ(ran_inside_menu, 5);
}

TEST_F(MessageLoopTest, QuitInsideAModalLoopEndsTheOuterLoopOnce) {
  BoxWatchdog watchdog;
  int box_result = 0;
  ASSERT_TRUE(CefPostTask(
      TID_UI, Closure([&] {
        CefPostTask(TID_UI, Closure([] {
                      CefQuitMessageLoop();
                      // Answered by a timer task, so the box's loop waits idle meanwhile
                      // and would see a WM_QUIT if the quit request were one.
                      CefPostDelayedTask(TID_UI, Closure([] {
                                           if (HWND box = FindWindowW(L"#32770", kCaption))
                                             PostMessageW(box, WM_COMMAND, IDOK, 0);
                                         }),
                                         20);
                    }));
        box_result = MessageBoxW(nullptr, L"quit requested inside", kCaption, MB_OK);
      })));
  CefRunMessageLoop();
  EXPECT_EQ(box_result, IDOK) << "the quit request must not end the modal loop";

  // The request is spent: the next run lasts until its own quit.
  bool second_ran = false;
  ASSERT_TRUE(CefPostTask(TID_UI, Closure([&] {
                            second_ran = true;
                            CefQuitMessageLoop();
                          })));
  CefRunMessageLoop();
  EXPECT_TRUE(second_ran);
}

TEST_F(MessageLoopTest, QuitBeforeTheLoopRunsEndsItAtOnce) {
  bool ran = false;
  CefQuitMessageLoop();
  ASSERT_TRUE(CefPostTask(TID_UI, Closure([&] { ran = true; })));
  CefRunMessageLoop();
  EXPECT_FALSE(ran);
  EXPECT_EQ(cef_test::RunPendingTasks(), 1);
  EXPECT_TRUE(ran);
}

}  // namespace
