/*
 * Starts and stops the single-threaded runtime. CefInitialize checks the settings, sets up OLE and
 * a message window, builds the read-only global command line and global request context, opens the
 * task queue on that window, starts the engine, and then calls the application's render and
 * browser process handlers. All of this lives in the shared RuntimeState, whose mutex guards the
 * app, command line, context, window and recorded settings. CefShutdown works only on the UI
 * thread. It stops the engine and the queue before it moves the shared objects out under the lock.
 * Each failure records an init error code that CefGetExitCode returns.
 */
#include "include/cef_app.h"
#include "include/cef_task.h"

#include <ole2.h>

#include <map>
#include <string>

#include "src/engine/engine.h"
#include "src/native_ui_answers.h"
#include "src/process_type.h"
#include "src/request_context_impl.h"
#include "src/runtime_log.h"
#include "src/runtime_state.h"
#include "src/task_queue.h"
#include "src/test_handlers_state.h"
#include "src/url_request_impl.h"
#include "src/window_impl.h"

namespace cef_internal {
namespace {

// Records |exit_code| for CefGetExitCode and returns false, the value CefInitialize gives on every
// failure.
bool Fail(int exit_code) {
  Runtime().exit_code = exit_code;
  return false;
}

// Parses the override text set by cef_test::SetGlobalCommandLine when there is one, and otherwise
// the process's own command line. The result is still writable here.
CefRefPtr<CommandLineImpl> BuildGlobalCommandLine() {
  RuntimeState& runtime = Runtime();
  std::wstring text;
  {
    std::lock_guard lock(runtime.mutex);
    // The override is shared state guarded by runtime.mutex, so it is copied out under the lock.
    text = runtime.test_command_line.value_or(GetCommandLineW());
  }
  CefRefPtr<CommandLineImpl> command_line = new CommandLineImpl();
  command_line->InitFromString(text);
  return command_line;
}

// Every field of the settings as text: numbers in decimal, strings in UTF-8.
std::map<std::string, std::string> SettingsTable(const cef_settings_t& settings) {
  // Wraps the cef_string_t without taking it over and converts it to UTF-8.
  const auto text = [](const cef_string_t& value) { return CefString(&value).ToString(); };
  return {
      {"size", std::to_string(settings.size)},
      {"no_sandbox", std::to_string(settings.no_sandbox)},
      {"browser_subprocess_path", text(settings.browser_subprocess_path)},
      {"multi_threaded_message_loop", std::to_string(settings.multi_threaded_message_loop)},
      {"external_message_pump", std::to_string(settings.external_message_pump)},
      {"windowless_rendering_enabled", std::to_string(settings.windowless_rendering_enabled)},
      {"command_line_args_disabled", std::to_string(settings.command_line_args_disabled)},
      {"cache_path", text(settings.cache_path)},
      {"root_cache_path", text(settings.root_cache_path)},
      {"persist_session_cookies", std::to_string(settings.persist_session_cookies)},
      {"user_agent", text(settings.user_agent)},
      {"locale", text(settings.locale)},
      {"log_file", text(settings.log_file)},
      {"log_severity", std::to_string(settings.log_severity)},
      {"javascript_flags", text(settings.javascript_flags)},
      {"resources_dir_path", text(settings.resources_dir_path)},
      {"locales_dir_path", text(settings.locales_dir_path)},
      {"remote_debugging_port", std::to_string(settings.remote_debugging_port)},
      {"background_color", std::to_string(settings.background_color)},
  };
}

}  // namespace
}  // namespace cef_internal

// The main args and sandbox info are unused; the decision rests on ExecuteProcessFor and the
// command line CommandLineFromProcess yields.
int CefExecuteProcess(const CefMainArgs& /*args*/, CefRefPtr<CefApp> application,
                      void* /*windows_sandbox_info*/) {
  return cef_internal::ExecuteProcessFor(cef_internal::CommandLineFromProcess(), application);
}

bool CefInitialize(const CefMainArgs& /*args*/, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* /*windows_sandbox_info*/) {
  using namespace cef_internal;
  RuntimeState& runtime = Runtime();
  {
    std::lock_guard lock(runtime.mutex);
    // The settings are recorded before any check, so GetInitializeSettings reports them even when
    // initialization fails.
    runtime.last_settings = SettingsTable(settings);
  }
  // A nonzero UI thread id means the runtime is already started; CefShutdown puts it back to zero.
  if (runtime.ui_thread_id != 0) return Fail(CEF_INIT_ERROR_ALREADY_INITIALIZED);
  if (settings.size != sizeof(cef_settings_t)) return Fail(CEF_INIT_ERROR_BAD_SETTINGS_SIZE);
  // Only the single-threaded message loop is accepted.
  if (settings.multi_threaded_message_loop || settings.external_message_pump) {
    return Fail(CEF_INIT_ERROR_UNSUPPORTED_MESSAGE_LOOP);
  }
  // The UI thread hosts drag and drop and the clipboard, as in the real runtime.
  if (FAILED(OleInitialize(nullptr))) return Fail(CEF_INIT_ERROR_SYSTEM);
  // If the message window cannot be made, OLE is uninitialized again, so the failure leaves
  // nothing set up.
  auto window = std::make_unique<MessageWindow>();
  if (!window->handle()) {
    OleUninitialize();
    return Fail(CEF_INIT_ERROR_SYSTEM);
  }

  CefRefPtr<CommandLineImpl> command_line = BuildGlobalCommandLine();
  // This is the application's one chance to edit the command line, since it is made read-only
  // right after. The empty CefString is the process type passed to the handler.
  if (application) application->OnBeforeCommandLineProcessing(CefString(), command_line.get());
  command_line->SetReadOnly();

  const CefString cache_path(&settings.cache_path);
  const CefString root_cache_path(&settings.root_cache_path);
  SetLogFile(CefString(&settings.log_file).ToWString());

  const HWND window_handle = window->handle();
  {
    std::lock_guard lock(runtime.mutex);
    runtime.app = application;
    runtime.global_command_line = command_line;
    // cache_path wins, and root_cache_path is used only when cache_path is empty. The proxy comes
    // from the proxy-server switch as it stands after the application's edits.
    runtime.global_context = new RequestContextImpl(
        cache_path.empty() ? root_cache_path : cache_path,
        command_line->HasSwitch("proxy-server")
            ? std::optional(command_line->GetSwitchValue("proxy-server").ToString())
            : std::nullopt);
    // Ownership of the message window moves into the runtime; its handle was saved beforehand
    // because |window| is empty after the move.
    runtime.window = std::move(window);
  }
  // The exit code and quit flag start clean for each initialization. From here on, ui_thread_id
  // makes CefCurrentlyOn(TID_UI) true on this thread.
  runtime.exit_code = 0;
  runtime.quit_requested = false;
  runtime.ui_thread_id = GetCurrentThreadId();
  TaskQueue::Get().Open(window_handle);

  std::string engine_failure;
  // If the engine fails to start, CefShutdown tears down what was set up so far. This works
  // because ui_thread_id already names this thread. Fail then records the init error.
  if (!engine::Engine::Start(command_line, application, CefString(&settings.locale).ToString(),
                             &engine_failure)) {
    LogFatal("[ERROR] " + engine_failure);
    CefShutdown();
    return Fail(CEF_INIT_ERROR_SYSTEM);
  }
  // With the engine, the renderer's callbacks run in this process.
  if (application && engine::Engine::Get()) {
    if (CefRefPtr<CefRenderProcessHandler> handler = application->GetRenderProcessHandler()) {
      handler->OnWebKitInitialized();
    }
  }

  // With the single-threaded loop the context is ready before this returns.
  if (application) {
    if (CefRefPtr<CefBrowserProcessHandler> handler = application->GetBrowserProcessHandler()) {
      handler->OnContextInitialized();
    }
  }
  return true;
}

// Returns the code recorded by Fail, or zero once CefInitialize has got past its checks.
int CefGetExitCode() { return cef_internal::Runtime().exit_code; }

void CefShutdown() {
  using namespace cef_internal;
  RuntimeState& runtime = Runtime();
  // A call from any other thread, or one made when ui_thread_id is zero (before CefInitialize or
  // after a shutdown), does nothing.
  if (!CefCurrentlyOn(TID_UI)) return;
  // What the handler test controls hold goes while the runtime still runs,
  // so that releasing it behaves as it would at any other time.
  ForgetContextMenu();
  ForgetDownloads();
  // Clears the test switch that makes WindowImpl refuse native windows, so the next initialization
  // starts without it.
  WindowImpl::refuse_native_windows = false;
  native_ui::Forget();
  engine::Engine::Stop();
  ShutDownUrlRequests();
  TaskQueue::Get().Close();
  TaskQueue::Get().UseRealClock();

  // The shared objects are moved out under the lock and released after it, so their destructors
  // never run while runtime.mutex is held.
  CefRefPtr<CefApp> app;
  CefRefPtr<CommandLineImpl> command_line;
  CefRefPtr<CefRequestContext> context;
  std::unique_ptr<MessageWindow> window;
  {
    std::lock_guard lock(runtime.mutex);
    app = std::move(runtime.app);
    command_line = std::move(runtime.global_command_line);
    context = std::move(runtime.global_context);
    window = std::move(runtime.window);
    // The command-line override is dropped, so the next CefInitialize parses the process's own
    // command line unless the override is set again.
    runtime.test_command_line.reset();
  }
  // The message window goes before ui_thread_id returns to zero and before OLE is uninitialized,
  // the reverse of the order in CefInitialize.
  window.reset();
  runtime.ui_thread_id = 0;
  runtime.quit_requested = false;
  SetLogFile(std::wstring());
  OleUninitialize();
}
