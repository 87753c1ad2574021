#ifndef CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
#define CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_client.h"

// Callbacks of the browser process, on the UI thread.
class CefBrowserProcessHandler : public virtual CefBaseRefCounted {
 public:
  // Called once the global request context exists, before CefInitialize
  // returns.
  virtual void OnContextInitialized() {}
  // The client for browsers created without one.
  virtual CefRefPtr<CefClient> GetDefaultClient() { return nullptr; }
};

#endif  // CEF_INCLUDE_CEF_BROWSER_PROCESS_HANDLER_H_
