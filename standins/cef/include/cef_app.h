#ifndef CEF_INCLUDE_CEF_APP_H_
#define CEF_INCLUDE_CEF_APP_H_

#include "include/cef_base.h"
#include "include/cef_browser_process_handler.h"
#include "include/cef_command_line.h"
#include "include/cef_render_process_handler.h"
#include "include/internal/cef_win.h"

// The application's hooks into every process.
class CefApp : public virtual CefBaseRefCounted {
 public:
  // |process_type| is empty for the browser process. The command line may
  // still be changed here.
  virtual void OnBeforeCommandLineProcessing(const CefString& /*process_type*/,
                                             CefRefPtr<CefCommandLine> /*command_line*/) {}
  virtual CefRefPtr<CefBrowserProcessHandler> GetBrowserProcessHandler() { return nullptr; }
  virtual CefRefPtr<CefRenderProcessHandler> GetRenderProcessHandler() { return nullptr; }
};

// What CefGetExitCode gives after CefInitialize has failed; 0 otherwise.
typedef enum {
  CEF_INIT_ERROR_ALREADY_INITIALIZED = 11,
  CEF_INIT_ERROR_BAD_SETTINGS_SIZE = 12,
  CEF_INIT_ERROR_UNSUPPORTED_MESSAGE_LOOP = 13,
  CEF_INIT_ERROR_SYSTEM = 14,
} cef_init_error_t;

// In a child process (one whose command line has --type) returns its exit
// code, 0 or more; in the browser process returns -1.
int CefExecuteProcess(const CefMainArgs& args, CefRefPtr<CefApp> application,
                      void* windows_sandbox_info);

// Starts the runtime on the calling thread, which becomes the UI thread.
bool CefInitialize(const CefMainArgs& args, const CefSettings& settings,
                   CefRefPtr<CefApp> application, void* windows_sandbox_info);
int CefGetExitCode();

// Runs the UI thread's messages and tasks until CefQuitMessageLoop.
void CefRunMessageLoop();
void CefQuitMessageLoop();

void CefShutdown();

#endif  // CEF_INCLUDE_CEF_APP_H_
