// This test process runs as the browser's first instance, with the real start-up
// path, while real second instances of the product's executable start beside it.

#include <windows.h>

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <thread>

#include "browser/initial_window_size.h"
#include "common/random_id.h"
#include "common/scoped_handle.h"
#include "common/string_util.h"
#include "include/cef_app.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_query.h"
#include "include/views/cef_display.h"
#include "include/wrapper/cef_closure_task.h"
#include "startup/activate_running_instance.h"
#include "startup/instance_names.h"
#include "startup/run_browser_process.h"
#include "startup/user_data_dir.h"

namespace fs = std::filesystem;

namespace {

constexpr DWORD kProcessTimeoutMs = 30000;

fs::path ProductExecutable() {
  wchar_t path[MAX_PATH] = {};
  GetModuleFileNameW(nullptr, path, MAX_PATH);
  return fs::path(path).parent_path() / L"tavrin.exe";
}

// Starts the product's executable with |arguments|; empty on failure. Its
// stderr goes to |error_output| when one is given.
ScopedHandle StartProduct(const std::wstring& arguments, HANDLE error_output = nullptr) {
  std::wstring command_line = L"\"" + ProductExecutable().wstring() + L"\" " + arguments;
  STARTUPINFOW startup = {sizeof(startup)};
  if (error_output) {
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdError = error_output;
  }
  PROCESS_INFORMATION process = {};
  if (!CreateProcessW(nullptr, command_line.data(), nullptr, nullptr, error_output != nullptr, 0,
                      nullptr, nullptr, &startup, &process)) {
    return {};
  }
  CloseHandle(process.hThread);
  return ScopedHandle(process.hProcess);
}

// A pipe for a started process's stderr: it writes into one end, which it
// inherits, and what it wrote is read from the other once it has ended.
class ErrorOutput {
 public:
  ErrorOutput() {
    SECURITY_ATTRIBUTES inherited = {sizeof(inherited), nullptr, TRUE};
    HANDLE read = nullptr;
    HANDLE write = nullptr;
    if (!CreatePipe(&read, &write, &inherited, 0)) return;
    read_.Reset(read);
    write_.Reset(write);
    SetHandleInformation(read, HANDLE_FLAG_INHERIT, 0);
  }
  HANDLE write_end() const { return write_.Get(); }
  // Everything written, once every writer has ended.
  std::string Read() {
    write_.Reset();
    std::string text;
    char buffer[512];
    DWORD count = 0;
    while (ReadFile(read_.Get(), buffer, sizeof(buffer), &count, nullptr) && count) {
      text.append(buffer, count);
    }
    return text;
  }

 private:
  ScopedHandle read_;
  ScopedHandle write_;
};

// The exit code, or -1 when the process did not end in time (it is killed).
int WaitForExit(const ScopedHandle& process) {
  if (WaitForSingleObject(process.Get(), kProcessTimeoutMs) != WAIT_OBJECT_0) {
    TerminateProcess(process.Get(), 99);
    return -1;
  }
  DWORD code = 0;
  GetExitCodeProcess(process.Get(), &code);
  return static_cast<int>(code);
}

// The main window of process |pid| (the one carrying the main-window property).
HWND FindMainWindowOf(DWORD pid) {
  struct Search {
    DWORD pid;
    HWND found;
  } search = {pid, nullptr};
  EnumWindows(
      [](HWND window, LPARAM param) -> BOOL {
        auto* s = reinterpret_cast<Search*>(param);
        DWORD owner = 0;
        GetWindowThreadProcessId(window, &owner);
        if (owner != s->pid || !GetPropW(window, kMainWindowProperty)) return TRUE;
        s->found = window;
        return FALSE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.found;
}

HWND WaitForMainWindowOf(DWORD pid) {
  for (int i = 0; i < 300; ++i) {
    if (HWND window = FindMainWindowOf(pid)) return window;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return nullptr;
}

bool WaitForWindowReadyEvent() {
  for (int i = 0; i < 300; ++i) {
    const ScopedHandle ready(OpenEventW(SYNCHRONIZE, FALSE, kWindowReadyEventName));
    if (ready && WaitForSingleObject(ready.Get(), 0) == WAIT_OBJECT_0) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
  }
  return false;
}

LRESULT SendHandOver(HWND window, ULONG_PTR tag, std::wstring text, DWORD bytes) {
  COPYDATASTRUCT data = {tag, bytes, text.data()};
  return SendMessageW(window, WM_COPYDATA, 0, reinterpret_cast<LPARAM>(&data));
}

// What the run observed, filled on the driving thread and the UI thread.
struct Observed {
  bool window_ready = false;
  int second_instance_exit = -2;
  int test_instance_exit = -2;
  bool test_instance_had_window = false;
  std::vector<std::string> interface_scripts;
  CefSize window_size;
  CefSize expected_window_size;
  LRESULT malformed_answer = -1;
  LRESULT not_opened_answer = -1;
  LRESULT well_formed_answer = -1;
};

// On the UI thread: reads what the interface page received, tries the
// receiver with two messages, then closes the main window as a user would.
void InspectAndClose(Observed* observed) {
  HWND window = FindMainWindowOf(GetCurrentProcessId());
  // The interface page, which no engine runs here, says hello: the URL
  // handed over waited for it.
  for (const CefRefPtr<CefBrowser>& browser : cef_test::GetLiveBrowsers()) {
    cef_test::SendQuery(browser, browser->GetMainFrame(), R"({"action":"hello"})");
    for (const auto& script : cef_test::GetExecutedScripts(browser)) {
      observed->interface_scripts.push_back(script.code);
    }
  }
  observed->malformed_answer =
      SendHandOver(window, kStartUrlHandOverTag, std::wstring(L"a\0b", 3), 6);
  observed->not_opened_answer = SendHandOver(window, kStartUrlHandOverTag, L"ftp://x", 16);
  observed->well_formed_answer =
      SendHandOver(window, kStartUrlHandOverTag, L"https://example.com/", 42);

  RECT bounds = {};
  GetWindowRect(window, &bounds);
  const UINT dpi = GetDpiForWindow(window);
  observed->window_size = CefSize(MulDiv(bounds.right - bounds.left, 96, dpi),
                                  MulDiv(bounds.bottom - bounds.top, 96, dpi));
  observed->expected_window_size =
      FitMainWindowToWorkArea(CefDisplay::GetPrimaryDisplay()->GetWorkArea());
  PostMessageW(window, WM_CLOSE, 0, 0);
}

void DriveInstances(Observed* observed) {
  observed->window_ready = WaitForWindowReadyEvent();
  if (observed->window_ready) {
    ScopedHandle second = StartProduct(L"--some-switch https://example.com/handed?q=1");
    observed->second_instance_exit = second ? WaitForExit(second) : -3;

    const fs::path test_profile = fs::temp_directory_path() / ("instance-" + RandomHexId());
    ScopedHandle test_instance =
        StartProduct(L"--tavrin-test-instance --remote-debugging-port=9 --tavrin-user-data-dir=\"" +
                     test_profile.wstring() + L"\" https://example.com/test-instance");
    if (test_instance) {
      HWND window = WaitForMainWindowOf(GetProcessId(test_instance.Get()));
      observed->test_instance_had_window = window != nullptr;
      if (window) PostMessageW(window, WM_CLOSE, 0, 0);
      observed->test_instance_exit = WaitForExit(test_instance);
    }
    std::error_code ignored;
    fs::remove_all(test_profile, ignored);
  }
  CefPostTask(TID_UI, base::BindOnce(&InspectAndClose, observed));
}

TEST(SingleInstanceProcessTest, SecondInstanceHandsItsUrlToTheRunningOne) {
  Observed observed;
  std::thread driver(&DriveInstances, &observed);
  const int exit_code = RunBrowserProcess(GetModuleHandleW(nullptr), nullptr);
  driver.join();

  EXPECT_EQ(exit_code, 0);
  ASSERT_TRUE(observed.window_ready);
  EXPECT_EQ(observed.second_instance_exit, 0);
  EXPECT_TRUE(observed.test_instance_had_window);
  EXPECT_EQ(observed.test_instance_exit, 0);
  EXPECT_EQ(observed.window_size, observed.expected_window_size);

  int handed_over = 0;
  for (const std::string& script : observed.interface_scripts) {
    if (script.find("\"type\":\"external-open\"") == std::string::npos) continue;
    ++handed_over;
    EXPECT_NE(script.find("\"url\":\"https://example.com/handed?q=1\""), std::string::npos)
        << script;
  }
  EXPECT_EQ(handed_over, 1);  // the test instance handed nothing over
  EXPECT_EQ(observed.malformed_answer, 0);
  EXPECT_EQ(observed.not_opened_answer, 0);  // well formed, but ftp is not opened
  EXPECT_EQ(observed.well_formed_answer, 1);
}

// A bare window that stands in for a first instance's main window and keeps
// the start URL it is handed.
std::wstring g_received_url;
int g_hand_overs = 0;
LRESULT g_hand_over_answer = 1;  // 1 takes the URL, 0 refuses it

LRESULT CALLBACK StandInWindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam) {
  if (message == WM_COPYDATA) {
    ++g_hand_overs;
    const auto* data = reinterpret_cast<const COPYDATASTRUCT*>(lparam);
    if (data && data->dwData == kStartUrlHandOverTag && data->lpData) {
      g_received_url.assign(static_cast<const wchar_t*>(data->lpData), data->cbData / 2);
      while (!g_received_url.empty() && g_received_url.back() == L'\0') g_received_url.pop_back();
    }
    return g_hand_over_answer;
  }
  return DefWindowProcW(window, message, wparam, lparam);
}

// Pumps this thread's messages until |process| ends; its exit code or -1.
int PumpUntilExit(const ScopedHandle& process) {
  const ULONGLONG deadline = GetTickCount64() + kProcessTimeoutMs;
  while (GetTickCount64() < deadline) {
    const HANDLE handles[] = {process.Get()};
    const DWORD wait = MsgWaitForMultipleObjects(1, handles, FALSE, 100, QS_ALLINPUT);
    if (wait == WAIT_OBJECT_0) {
      DWORD code = 0;
      GetExitCodeProcess(process.Get(), &code);
      return static_cast<int>(code);
    }
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
  }
  TerminateProcess(process.Get(), 99);
  return -1;
}

// A second instance that starts after the first has taken the mutex but
// before the first has made its window-ready event must wait for the window
// instead of handing its URL to nobody.
TEST(SingleInstanceProcessTest, SecondInstanceWaitsForAFirstInstanceThatHasNoWindowYet) {
  const ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  ASSERT_TRUE(mutex);
  ScopedHandle second = StartProduct(L"https://example.com/early");
  ASSERT_TRUE(second);

  ScopedHandle ready;
  for (int i = 0; i < 300 && !ready; ++i) {
    ready.Reset(OpenEventW(EVENT_MODIFY_STATE | SYNCHRONIZE, FALSE, kWindowReadyEventName));
    if (!ready) std::this_thread::sleep_for(std::chrono::milliseconds(50));
  }
  ASSERT_TRUE(ready) << "the second instance made no window-ready event to wait on";

  WNDCLASSW window_class = {};
  window_class.lpfnWndProc = &StandInWindowProc;
  window_class.hInstance = GetModuleHandleW(nullptr);
  window_class.lpszClassName = L"TavrinStandInMainWindow";
  RegisterClassW(&window_class);
  HWND window = CreateWindowExW(0, window_class.lpszClassName, L"stand-in", WS_OVERLAPPED, 0, 0,
                                100, 100, nullptr, nullptr, window_class.hInstance, nullptr);
  ASSERT_TRUE(window);
  SetPropW(window, kMainWindowProperty, window);
  SetEvent(ready.Get());

  EXPECT_EQ(PumpUntilExit(second), 0);
  EXPECT_EQ(g_received_url, L"https://example.com/early");

  RemovePropW(window, kMainWindowProperty);
  DestroyWindow(window);
  ResetEvent(ready.Get());
  ReleaseMutex(mutex.Get());
}

// A first instance whose UI thread takes no message: the second raises its
// window without waiting for it and gives up the hand-over at its time-out,
// the URL not taken; the window shows once its thread runs again.
TEST(SingleInstanceProcessTest, AFirstInstanceThatDoesNotAnswerCannotHoldTheSecond) {
  const ScopedHandle created(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  const ScopedHandle release(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  ASSERT_TRUE(created && release);
  bool released_by_test = false;
  bool shown = false;
  std::thread first_instance([&] {
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = &StandInWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TavrinHungMainWindow";
    RegisterClassW(&window_class);
    HWND window = CreateWindowExW(0, window_class.lpszClassName, L"hung", WS_OVERLAPPED, 0, 0, 100,
                                  100, nullptr, nullptr, window_class.hInstance, nullptr);
    if (window) SetPropW(window, kMainWindowProperty, window);
    SetEvent(created.Get());
    if (!window) return;
    // Hung: no message is taken until the test lets go (or a minute passes).
    released_by_test = WaitForSingleObject(release.Get(), 60000) == WAIT_OBJECT_0;
    for (int i = 0; i < 300 && !IsWindowVisible(window); ++i) {
      MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
      MSG message;
      while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    }
    shown = IsWindowVisible(window) != FALSE;
    RemovePropW(window, kMainWindowProperty);
    DestroyWindow(window);
  });
  WaitForSingleObject(created.Get(), 10000);

  const bool activated = ActivateRunningInstance("https://example.com/to-a-hung-instance");
  SetEvent(release.Get());
  first_instance.join();

  EXPECT_FALSE(activated);
  EXPECT_TRUE(released_by_test) << "the second instance waited for the hung one";
  EXPECT_TRUE(shown);
}

// A window with the main-window property that stands in for a first
// instance's main window, hidden until it is raised.
class StandInMainWindow {
 public:
  StandInMainWindow() {
    g_received_url.clear();
    g_hand_overs = 0;
    g_hand_over_answer = 1;
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = &StandInWindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"TavrinStandInMainWindow";
    RegisterClassW(&window_class);
    window_ = CreateWindowExW(0, window_class.lpszClassName, L"stand-in", WS_OVERLAPPED, 0, 0, 100,
                              100, nullptr, nullptr, window_class.hInstance, nullptr);
    if (window_) SetPropW(window_, kMainWindowProperty, window_);
  }
  StandInMainWindow(const StandInMainWindow&) = delete;
  StandInMainWindow& operator=(const StandInMainWindow&) = delete;
  ~StandInMainWindow() {
    if (!window_) return;
    RemovePropW(window_, kMainWindowProperty);
    DestroyWindow(window_);
  }
  HWND get() const { return window_; }

 private:
  HWND window_ = nullptr;
};

// The mutex's owner, from another thread: true when it can be taken at once.
bool MutexIsFree() {
  bool taken = false;
  std::thread([&taken] {
    const ScopedHandle mutex(
        OpenMutexW(SYNCHRONIZE | MUTEX_MODIFY_STATE, FALSE, kSingleInstanceMutexName));
    const DWORD wait = mutex ? WaitForSingleObject(mutex.Get(), 0) : WAIT_FAILED;
    taken = wait == WAIT_OBJECT_0 || wait == WAIT_ABANDONED;
    if (taken) ReleaseMutex(mutex.Get());
  }).join();
  return taken;
}

TEST(SingleInstanceProcessTest, AMutexThatCannotBeMadeEndsStartUpWithOne) {
  // Another kind of object holds the name.
  const ScopedHandle squatter(CreateSemaphoreW(nullptr, 0, 1, kSingleInstanceMutexName));
  ASSERT_TRUE(squatter);
  EXPECT_EQ(RunBrowserProcess(GetModuleHandleW(nullptr), nullptr), 1);
}

// The runtime refuses to start (here: it already runs). Start-up ends with
// the runtime's code and lets go of the mutex; the settings it gave are the
// product's.
TEST(SingleInstanceProcessTest, AFailedInitialisationEndsWithItsCodeAndFreesTheMutex) {
  const ScopedHandle keep_name(CreateMutexW(nullptr, FALSE, kSingleInstanceMutexName));
  ASSERT_TRUE(keep_name);
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(GetModuleHandleW(nullptr)), settings, nullptr, nullptr));
  const int exit_code = RunBrowserProcess(GetModuleHandleW(nullptr), nullptr);
  const std::map<std::string, std::string> given = cef_test::GetInitializeSettings();
  CefShutdown();

  EXPECT_EQ(exit_code, CEF_INIT_ERROR_ALREADY_INITIALIZED);
  EXPECT_TRUE(MutexIsFree());

  const fs::path user_data = GetCefUserDataDir();
  const std::map<std::string, std::string> expected = {
      {"size", std::to_string(sizeof(cef_settings_t))},
      {"no_sandbox", "1"},  // the launcher passed no sandbox information
      {"browser_subprocess_path", ""},
      {"multi_threaded_message_loop", "0"},
      {"external_message_pump", "0"},
      {"windowless_rendering_enabled", "0"},
      {"command_line_args_disabled", "0"},
      {"cache_path", WideToUtf8(user_data.wstring())},
      {"root_cache_path", WideToUtf8(user_data.wstring())},
      {"persist_session_cookies", "1"},
      {"user_agent", ""},
      {"locale", "tr-TR"},
      {"log_file", WideToUtf8((user_data.parent_path() / L"tavrin-cef.log").wstring())},
      {"log_severity", std::to_string(LOGSEVERITY_WARNING)},
      {"javascript_flags", ""},
      {"resources_dir_path", ""},
      {"locales_dir_path", ""},
      {"remote_debugging_port", "0"},
      {"background_color", "0"},
  };
  EXPECT_EQ(given, expected);
  EXPECT_TRUE(fs::is_directory(user_data));
}

// The system refuses the main window. Start-up ends with its own code instead
// of running a loop with nothing on screen, shuts the runtime down and lets
// go of the mutex.
TEST(SingleInstanceProcessTest, AMainWindowThatCannotBeMadeEndsStartUp) {
  const ScopedHandle keep_name(CreateMutexW(nullptr, FALSE, kSingleInstanceMutexName));
  ASSERT_TRUE(keep_name);
  const ScopedHandle ended(CreateEventW(nullptr, TRUE, FALSE, nullptr));
  // Only a run that never ends meets this: it is ended so that the test
  // fails instead of hanging.
  std::thread safety_stop([&ended] {
    if (WaitForSingleObject(ended.Get(), kProcessTimeoutMs) == WAIT_OBJECT_0) return;
    CefPostTask(TID_UI, base::BindOnce([] { CefQuitMessageLoop(); }));
  });
  cef_test::SetTopLevelWindowsRefused(true);
  const int exit_code = RunBrowserProcess(GetModuleHandleW(nullptr), nullptr);
  SetEvent(ended.Get());
  safety_stop.join();
  cef_test::SetTopLevelWindowsRefused(false);

  EXPECT_EQ(exit_code, kNoMainWindowExitCode);
  EXPECT_TRUE(MutexIsFree());
  EXPECT_EQ(FindMainWindowOf(GetCurrentProcessId()), nullptr);
  EXPECT_FALSE(CefCurrentlyOn(TID_UI)) << "the runtime was shut down";
}

// The first instance died holding the mutex before its window existed: the
// next one takes over as the first instance and opens its window.
TEST(SingleInstanceProcessTest, AnAbandonedMutexIsTakenOver) {
  const ScopedHandle ready(CreateEventW(nullptr, TRUE, FALSE, kWindowReadyEventName));
  ASSERT_TRUE(ready);
  ScopedHandle abandoned;
  std::thread([&abandoned] {
    abandoned.Reset(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  }).join();
  ASSERT_TRUE(abandoned);

  bool window_ready = false;
  std::thread driver([&window_ready] {
    window_ready = WaitForWindowReadyEvent();
    CefPostTask(TID_UI, base::BindOnce([] {
                  PostMessageW(FindMainWindowOf(GetCurrentProcessId()), WM_CLOSE, 0, 0);
                }));
  });
  const int exit_code = RunBrowserProcess(GetModuleHandleW(nullptr), nullptr);
  driver.join();

  EXPECT_EQ(exit_code, 0);
  EXPECT_TRUE(window_ready);
  EXPECT_EQ(WaitForSingleObject(ready.Get(), 0), WAIT_TIMEOUT) << "reset after the run";
  EXPECT_TRUE(MutexIsFree());
}

// A second instance without a start URL raises the first instance's window
// and hands nothing over.
TEST(SingleInstanceProcessTest, ASecondInstanceWithoutAUrlSendsNothing) {
  const ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
  ASSERT_TRUE(mutex);
  const ScopedHandle ready(CreateEventW(nullptr, TRUE, TRUE, kWindowReadyEventName));
  ASSERT_TRUE(ready);
  SetEvent(ready.Get());
  StandInMainWindow window;
  ASSERT_TRUE(window.get());

  ScopedHandle second = StartProduct(L"--some-switch missing-file.pdf");
  ASSERT_TRUE(second);
  EXPECT_EQ(PumpUntilExit(second), 0);
  // The raise is posted to this thread; it shows once the messages run.
  for (int i = 0; i < 100 && !IsWindowVisible(window.get()); ++i) {
    MSG message;
    while (PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) DispatchMessageW(&message);
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 100, QS_ALLINPUT);
  }
  EXPECT_TRUE(IsWindowVisible(window.get()));
  EXPECT_EQ(g_hand_overs, 0);

  ResetEvent(ready.Get());
  ReleaseMutex(mutex.Get());
}

// A second instance whose URL the running one did not take ends with 1, so
// that whoever started it knows the URL was not opened, and says on stderr
// which step failed.
TEST(SingleInstanceProcessTest, ASecondInstanceWhoseUrlWasNotTakenEndsWithOneAndSaysWhy) {
  struct Case {
    const char* name;
    bool has_window;
    const char* said;
  };
  for (const Case& row : {Case{"refused", true, "its main window refused the address"},
                          Case{"no window", false, "its main window was not found"}}) {
    SCOPED_TRACE(row.name);
    const ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
    ASSERT_TRUE(mutex);
    const ScopedHandle ready(CreateEventW(nullptr, TRUE, TRUE, kWindowReadyEventName));
    ASSERT_TRUE(ready);
    SetEvent(ready.Get());
    std::optional<StandInMainWindow> window;
    if (row.has_window) {
      window.emplace();
      ASSERT_TRUE(window->get());
      g_hand_over_answer = 0;
    }

    ErrorOutput errors;
    ASSERT_TRUE(errors.write_end());
    ScopedHandle second = StartProduct(L"https://example.com/refused", errors.write_end());
    ASSERT_TRUE(second);
    EXPECT_EQ(PumpUntilExit(second), 1);
    if (row.has_window) {
      EXPECT_EQ(g_received_url, L"https://example.com/refused");
    }
    const std::string said = errors.Read();
    EXPECT_NE(said.find(row.said), std::string::npos) << said;
    EXPECT_EQ(said.find("example.com"), std::string::npos) << "the address is not logged";

    ResetEvent(ready.Get());
    ReleaseMutex(mutex.Get());
  }
}

// A first instance that is well but that the system takes for hung, since
// its thread has asked for no message for longer than the system's five
// seconds and waits for none in the moment the hand-over comes: it sat idle
// and the second instance's raise has just woken it, or it is still busy
// starting and takes messages only once one is sent to it. Its URL is taken,
// once, and the second instance ends with 0.
TEST(SingleInstanceProcessTest, AFirstInstanceTakenForHungStillTakesTheUrl) {
  const struct {
    const char* name;
    bool busy_starting;  // else idle in GetMessage
  } cases[] = {
      {"idle, then woken by the raise", false},
      {"still busy starting", true},
  };
  for (const auto& first : cases) {
    SCOPED_TRACE(first.name);
    const ScopedHandle mutex(CreateMutexW(nullptr, TRUE, kSingleInstanceMutexName));
    ASSERT_TRUE(mutex);
    const ScopedHandle ready(CreateEventW(nullptr, TRUE, TRUE, kWindowReadyEventName));
    ASSERT_TRUE(ready);
    SetEvent(ready.Get());

    const ScopedHandle created(CreateEventW(nullptr, TRUE, FALSE, nullptr));
    ASSERT_TRUE(created);
    HWND window = nullptr;
    DWORD first_thread = 0;
    std::thread first_instance([&] {
      StandInMainWindow stand_in;
      window = stand_in.get();
      first_thread = GetCurrentThreadId();
      SetEvent(created.Get());
      if (!window) return;
      if (first.busy_starting) {
        // No message is asked for until one is sent (or a minute passes).
        for (int i = 0; i < 6000 && !(HIWORD(GetQueueStatus(QS_SENDMESSAGE)) & QS_SENDMESSAGE);
             ++i) {
          Sleep(10);
        }
      }
      MSG message;
      while (GetMessageW(&message, nullptr, 0, 0) > 0) DispatchMessageW(&message);
    });
    WaitForSingleObject(created.Get(), 10000);

    if (window) {
      if (first.busy_starting) {
        for (int i = 0; i < 600 && !IsHungAppWindow(window); ++i) Sleep(100);
        EXPECT_TRUE(IsHungAppWindow(window)) << "the system never took the window for hung";
      } else {
        // Idle past the system's five seconds.
        Sleep(6000);
      }
      ScopedHandle second = StartProduct(L"https://example.com/to-an-instance-taken-for-hung");
      EXPECT_EQ(second ? WaitForExit(second) : -3, 0);
    }
    PostThreadMessageW(first_thread, WM_QUIT, 0, 0);
    first_instance.join();

    EXPECT_TRUE(window);
    EXPECT_EQ(g_received_url, L"https://example.com/to-an-instance-taken-for-hung");
    EXPECT_EQ(g_hand_overs, 1);
    ResetEvent(ready.Get());
    ReleaseMutex(mutex.Get());
  }
}

}  // namespace
