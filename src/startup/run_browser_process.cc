/*
 * Runs a whole process from start to exit code. Child processes pass through CefExecuteProcess and
 * return its code. Only the browser process goes on to claim the single instance, initialize the
 * runtime, run the message loop and shut down. After a successful claim, the instance is released
 * on every exit path, and the window-ready event is reset only after a full run.
 */
#include "startup/run_browser_process.h"

#include <filesystem>
#include <system_error>

#include "include/cef_app.h"
#include "startup/browser_app.h"
#include "startup/single_instance.h"
#include "startup/startup_url.h"
#include "startup/test_instance.h"
#include "startup/user_data_dir.h"

namespace {

void FillSettings(CefSettings& settings, bool no_sandbox) {
  settings.windowless_rendering_enabled = 0;
  settings.persist_session_cookies = 1;
  settings.log_severity = LOGSEVERITY_WARNING;
  CefString(&settings.locale) = "tr-TR";

  const std::filesystem::path user_data_dir = GetCefUserDataDir();
  std::error_code ignored;
  std::filesystem::create_directories(user_data_dir, ignored);
  CefString(&settings.root_cache_path) = user_data_dir.wstring();
  CefString(&settings.cache_path) = user_data_dir.wstring();
  CefString(&settings.log_file) = GetCefLogFile(user_data_dir).wstring();
  settings.no_sandbox = no_sandbox ? 1 : 0;
}

}  // namespace

int RunBrowserProcess(HINSTANCE instance, LauncherSandboxInfo* sandbox_info) {
  const std::string start_url = GetStartupUrl();
  CefRefPtr<BrowserApp> app(new BrowserApp(start_url));
  const CefMainArgs main_args(instance);

  // A negative result means this is the browser process; any other value is a finished child's
  // exit code.
  const int child_exit_code = CefExecuteProcess(main_args, app, sandbox_info);
  if (child_exit_code >= 0) return child_exit_code;

  SingleInstance single_instance;
  // A second start ends here, before the runtime is initialized: with 0 when the running instance
  // took the URL, and with 1 otherwise.
  switch (single_instance.Claim(IsTestInstanceCommandLine(GetCommandLineW()), start_url)) {
    case SingleInstance::Role::kFailed:
      return 1;
    case SingleInstance::Role::kHandedOver:
      return 0;
    case SingleInstance::Role::kNotTaken:
      return 1;
    case SingleInstance::Role::kRun:
      break;
  }

  CefSettings settings;
  // The sandbox is turned off when the launcher passes no sandbox record.
  FillSettings(settings, sandbox_info == nullptr);
  if (!CefInitialize(main_args, settings, app, sandbox_info)) {
    single_instance.Release(/*reset_event=*/false);
    return CefGetExitCode();
  }
  if (app->main_window_failed()) {
    CefShutdown();
    single_instance.Release(/*reset_event=*/false);
    return kNoMainWindowExitCode;
  }
  CefRunMessageLoop();
  CefShutdown();
  single_instance.Release(/*reset_event=*/true);
  return 0;
}
