#include "startup/single_instance.h"

#include <windows.h>

#include "startup/activate_running_instance.h"
#include "startup/instance_names.h"

namespace {

// How long a second instance waits for the first one's main window.
constexpr DWORD kWindowReadyWaitMs = 12000;

std::wstring TestInstanceMutexName() {
  return kTestInstanceMutexPrefix + std::to_wstring(GetCurrentProcessId());
}

// The first instance's window-ready event. When the first instance has taken
// the mutex but not yet made the event, the event is made here, so that this
// instance waits for the window instead of handing its URL to nobody.
ScopedHandle OpenOrCreateWindowReadyEvent() {
  ScopedHandle event(OpenEventW(SYNCHRONIZE, FALSE, kWindowReadyEventName));
  if (!event) event.Reset(CreateEventW(nullptr, TRUE, FALSE, kWindowReadyEventName));
  return event;
}

}  // namespace

SingleInstance::~SingleInstance() { Release(false); }

SingleInstance::Role SingleInstance::Claim(bool test_instance, const std::string& start_url) {
  const std::wstring name = test_instance ? TestInstanceMutexName() : kSingleInstanceMutexName;
  mutex_.Reset(CreateMutexW(nullptr, TRUE, name.c_str()));
  const DWORD create_error = GetLastError();
  if (!mutex_) return Role::kFailed;
  if (test_instance) {
    owns_mutex_ = true;
    return Role::kRun;
  }

  if (create_error == ERROR_ALREADY_EXISTS) {
    const ScopedHandle window_ready = OpenOrCreateWindowReadyEvent();
    DWORD wait = WAIT_FAILED;
    if (window_ready) {
      const HANDLE handles[] = {window_ready.Get(), mutex_.Get()};
      wait = WaitForMultipleObjects(2, handles, FALSE, kWindowReadyWaitMs);
    }
    if (wait != WAIT_OBJECT_0 + 1 && wait != WAIT_ABANDONED_0 + 1) {
      const bool taken = ActivateRunningInstance(start_url);
      mutex_.Reset();
      return taken ? Role::kHandedOver : Role::kNotTaken;
    }
    // The first instance ended (or died holding the mutex): this one takes over.
  }

  owns_mutex_ = true;
  window_ready_.Reset(CreateEventW(nullptr, TRUE, FALSE, kWindowReadyEventName));
  // An event of that name may outlive an earlier run; it starts unsignalled.
  if (window_ready_) ResetEvent(window_ready_.Get());
  return Role::kRun;
}

void SingleInstance::Release(bool reset_event) {
  if (window_ready_ && reset_event) ResetEvent(window_ready_.Get());
  window_ready_.Reset();
  if (mutex_ && owns_mutex_) ReleaseMutex(mutex_.Get());
  owns_mutex_ = false;
  mutex_.Reset();
}
