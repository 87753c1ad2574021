/*
 * Tests starting and stopping the runtime through CefInitialize, CefShutdown and
 * CefExecuteProcess, with RecordingApp capturing which application callbacks run and in what
 * order. Each test initialises and shuts down on its own, and checks that the state a run creates
 * (the UI thread, the global request context, the global command line) exists only between the two
 * calls. Settings the runtime cannot honour must fail before any callback and set an exit code,
 * and a second initialisation fails without disturbing the first. A command line with a non-empty
 * type switch takes the child path; any other returns -1, so the browser process carries on.
 */
#include "include/cef_app.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "include/cef_request_context.h"
#include "include/cef_task.h"
#include "include/test/cef_test_control.h"
#include "src/process_type.h"

namespace {

// Records what the runtime tells the application, in order.
class RecordingApp : public CefApp, public CefBrowserProcessHandler {
 public:
  // The browser process passes an empty process_type, giving "command-line:"; the added switch
  // lands only while the line is still writable.
  void OnBeforeCommandLineProcessing(const CefString& process_type,
                                     CefRefPtr<CefCommandLine> command_line) override {
    events.push_back("command-line:" + process_type.ToString());
    if (!command_line->IsReadOnly()) command_line->AppendSwitchWithValue("added-by-app", "yes");
  }
  CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() override { return this; }
  // Records whether the callback ran on the UI thread and whether the global context already
  // existed by then.
  void OnContextInitialized() override {
    events.push_back("context-initialized");
    context_on_ui_thread = CefCurrentlyOn(TID_UI);
    context_ready = CefRequestContext::GetGlobalContext() != nullptr;
  }

  std::vector<std::string> events;
  bool context_on_ui_thread = false;
  bool context_ready = false;

  IMPLEMENT_REFCOUNTING(RecordingApp);
};

// One change to default settings that CefInitialize must refuse, paired with the exit code it must
// leave.
struct FailureCase {
  const char* name;
  std::function<void(CefSettings&)> change;
  int exit_code;
};

TEST(CefAppTest, InitializeRefusesUnsupportedSettings) {
  const FailureCase cases[] = {
      {"wrong size", [](CefSettings& s) { s.size = sizeof(cef_settings_t) - 8; },
       CEF_INIT_ERROR_BAD_SETTINGS_SIZE},
      {"multi-threaded loop", [](CefSettings& s) { s.multi_threaded_message_loop = 1; },
       CEF_INIT_ERROR_UNSUPPORTED_MESSAGE_LOOP},
      {"external pump", [](CefSettings& s) { s.external_message_pump = 1; },
       CEF_INIT_ERROR_UNSUPPORTED_MESSAGE_LOOP},
  };
  // Each case starts from fresh default settings, so only the one changed field differs.
  for (const auto& c : cases) {
    CefSettings settings;
    c.change(settings);
    CefRefPtr<RecordingApp> app = new RecordingApp();
    EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, app, nullptr)) << c.name;
    EXPECT_EQ(CefGetExitCode(), c.exit_code) << c.name;
    // The refusal comes before the app sees any callback, and leaves no UI thread and no global
    // context behind.
    EXPECT_TRUE(app->events.empty()) << c.name;
    EXPECT_FALSE(CefCurrentlyOn(TID_UI)) << c.name;
    EXPECT_EQ(CefRequestContext::GetGlobalContext(), nullptr) << c.name;
  }
}

TEST(CefAppTest, SecondInitializeFailsAndLeavesTheRunningRuntimeAlone) {
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  EXPECT_EQ(CefGetExitCode(), 0);
  // The second call fails with its own exit code, yet the UI thread from the first run is still
  // current.
  EXPECT_FALSE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  EXPECT_EQ(CefGetExitCode(), CEF_INIT_ERROR_ALREADY_INITIALIZED);
  EXPECT_TRUE(CefCurrentlyOn(TID_UI));
  CefShutdown();

  // A new run may start after shutdown.
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  EXPECT_EQ(CefGetExitCode(), 0);
  CefShutdown();
}

TEST(CefAppTest, InitializeHandsTheAppTheCommandLineThenReportsTheContext) {
  // Set before CefInitialize so the runtime reads this line; the mixed-case switch is later found
  // through its lower-case name.
  cef_test::SetGlobalCommandLine("tavrin.exe --Remote-Debugging-Port=9222 https://example.com");
  CefSettings settings;
  CefRefPtr<RecordingApp> app = new RecordingApp();
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, app, nullptr));

  // The browser process's command line is handed over first with an empty type, and only then is
  // the context reported.
  EXPECT_EQ(app->events, (std::vector<std::string>{"command-line:", "context-initialized"}));
  EXPECT_TRUE(app->context_on_ui_thread);
  EXPECT_TRUE(app->context_ready);

  CefRefPtr<CefCommandLine> global = CefCommandLine::GetGlobalCommandLine();
  ASSERT_TRUE(global);
  EXPECT_TRUE(global->IsReadOnly());
  EXPECT_EQ(global->GetSwitchValue("remote-debugging-port").ToString(), "9222");
  EXPECT_EQ(global->GetSwitchValue("added-by-app").ToString(), "yes");
  // After initialisation the global line is read-only, so the append is dropped without an error.
  global->AppendSwitch("too-late");
  EXPECT_FALSE(global->HasSwitch("too-late"));

  // After initialisation the control replaces the global command line.
  cef_test::SetGlobalCommandLine("tavrin.exe --tavrin-user-data-dir=C:\\p");
  EXPECT_EQ(
      CefCommandLine::GetGlobalCommandLine()->GetSwitchValue("tavrin-user-data-dir").ToString(),
      "C:\\p");

  CefShutdown();
  // Shutdown clears the global line and releases the app, leaving the test's reference as the only
  // one.
  EXPECT_EQ(CefCommandLine::GetGlobalCommandLine(), nullptr);
  EXPECT_TRUE(app->HasOneRef()) << "the runtime should drop the application at shutdown";
}

TEST(CefAppTest, GlobalCommandLineComesFromTheProcessWithoutTheControl) {
  EXPECT_EQ(CefCommandLine::GetGlobalCommandLine(), nullptr);
  CefSettings settings;
  ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
  CefRefPtr<CefCommandLine> expected = CefCommandLine::CreateCommandLine();
  // Built the same way from the process's own command line, so the program paths can be compared.
  expected->InitFromString(GetCommandLineW());
  EXPECT_EQ(CefCommandLine::GetGlobalCommandLine()->GetProgram(), expected->GetProgram());
  CefShutdown();
}

TEST(CefAppTest, GlobalContextKeepsTheCachePathWhileTheRuntimeRuns) {
  struct PathCase {
    const char* cache_path;
    const char* root_cache_path;
    const char* expected;
  };
  // A non-empty cache_path wins; otherwise root_cache_path is used; with both empty the path is
  // empty.
  const PathCase cases[] = {
      {"C:\\data\\User Data", "C:\\root", "C:\\data\\User Data"},
      {"", "C:\\root", "C:\\root"},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CefRequestContext::GetGlobalContext(), nullptr);
    CefSettings settings;
    CefString(&settings.cache_path) = c.cache_path;
    CefString(&settings.root_cache_path) = c.root_cache_path;
    ASSERT_TRUE(CefInitialize(CefMainArgs(), settings, nullptr, nullptr));
    CefRefPtr<CefRequestContext> context = CefRequestContext::GetGlobalContext();
    ASSERT_TRUE(context);
    EXPECT_EQ(context->GetCachePath().ToString(), c.expected);
    // Each call returns the same object while the runtime runs.
    EXPECT_EQ(CefRequestContext::GetGlobalContext(), context);
    CefShutdown();
    EXPECT_EQ(CefRequestContext::GetGlobalContext(), nullptr);
  }
}

TEST(CefAppTest, ChildProcessEndsAtOnceAndBrowserProcessGoesOn) {
  struct ProcessCase {
    const char* command_line;
    int result;
    std::vector<std::string> events;
  };
  // Only a non-empty type makes a child process, which returns 0; the switch name is matched
  // regardless of case, a type after "--" is an argument rather than a switch, and a bare --type
  // counts as empty.
  const ProcessCase cases[] = {
      {"tavrin.exe --type=renderer --lang=tr", 0, {"command-line:renderer"}},
      {"tavrin.exe --Type=gpu-process", 0, {"command-line:gpu-process"}},
      {"tavrin.exe https://example.com --remote-debugging-port=1", -1, {}},
      {"tavrin.exe -- --type=renderer", -1, {}},
      // An empty type is the browser process.
      {"tavrin.exe --type= https://example.com/", -1, {}},
      {"tavrin.exe --type", -1, {}},
  };
  for (const auto& c : cases) {
    CefRefPtr<CefCommandLine> command_line = CefCommandLine::CreateCommandLine();
    command_line->InitFromString(c.command_line);
    CefRefPtr<RecordingApp> app = new RecordingApp();
    // Each case runs with and without an app and must give the same result; only a child process
    // reports its type to the app, while the browser path reports nothing.
    EXPECT_EQ(cef_internal::ExecuteProcessFor(command_line, app), c.result) << c.command_line;
    EXPECT_EQ(app->events, c.events) << c.command_line;
    EXPECT_EQ(cef_internal::ExecuteProcessFor(command_line, nullptr), c.result) << c.command_line;
  }
  // This test executable is started without --type.
  EXPECT_EQ(CefExecuteProcess(CefMainArgs(), nullptr, nullptr), -1);
}

}  // namespace
