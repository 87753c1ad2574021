#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_

#include "include/cef_base.h"

// The storage and network state that browsers share.
class CefRequestContext : public virtual CefBaseRefCounted {
 public:
  // Null before CefInitialize and after CefShutdown.
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  // The folder of the context's data; empty for a context kept in memory.
  virtual CefString GetCachePath() = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
