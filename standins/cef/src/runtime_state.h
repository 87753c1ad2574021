#ifndef CEF_SRC_RUNTIME_STATE_H_
#define CEF_SRC_RUNTIME_STATE_H_

#include <windows.h>

#include <atomic>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <string>

#include "include/cef_app.h"
#include "include/cef_request_context.h"
#include "src/command_line_impl.h"
#include "src/message_window.h"

namespace cef_internal {

// What exists between CefInitialize and CefShutdown. The UI thread creates
// and destroys it; |mutex| guards the references other threads may read.
struct RuntimeState {
  std::mutex mutex;
  CefRefPtr<CefApp> app;
  CefRefPtr<CommandLineImpl> global_command_line;
  CefRefPtr<CefRequestContext> global_context;
  std::unique_ptr<MessageWindow> window;
  // Set by a test before CefInitialize; replaces GetCommandLineW().
  std::optional<std::wstring> test_command_line;
  // The settings of the latest CefInitialize, for the test control; kept
  // past CefShutdown.
  std::map<std::string, std::string> last_settings;

  std::atomic<DWORD> ui_thread_id{0};
  std::atomic<bool> quit_requested{false};
  int exit_code = 0;
};

RuntimeState& Runtime();

}  // namespace cef_internal

#endif  // CEF_SRC_RUNTIME_STATE_H_
