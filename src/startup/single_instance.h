#ifndef TAVRIN_STARTUP_SINGLE_INSTANCE_H_
#define TAVRIN_STARTUP_SINGLE_INSTANCE_H_

#include <string>

#include "common/scoped_handle.h"

// Decides which process runs the browser. An ordinary instance takes the
// single-instance mutex; when another instance holds it, this one hands its
// start URL to that instance's main window and ends. A test instance takes a
// mutex of its own and runs beside any other instance.
class SingleInstance {
 public:
  enum class Role {
    kRun,         // this process runs the browser and holds its mutex
    kHandedOver,  // another instance runs; the start URL went to it
    kNotTaken,    // another instance runs, but its window is missing or
                  // did not take the start URL
    kFailed,      // the mutex could not be created
  };

  SingleInstance() = default;
  ~SingleInstance();
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  Role Claim(bool test_instance, const std::string& start_url);

  // Gives up the mutex and the window-ready event. The event is reset only
  // after a run, so that a later instance waits for a new window.
  void Release(bool reset_event);

 private:
  ScopedHandle mutex_;
  ScopedHandle window_ready_;
  bool owns_mutex_ = false;
};

#endif  // TAVRIN_STARTUP_SINGLE_INSTANCE_H_
