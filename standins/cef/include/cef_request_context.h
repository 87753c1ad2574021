#ifndef CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
#define CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_

#include "include/cef_base.h"
#include "include/cef_callback.h"
#include "include/cef_cookie.h"
#include "include/cef_values.h"

// The storage and network state that browsers share.
class CefRequestContext : public virtual CefBaseRefCounted {
 public:
  // Null before CefInitialize and after CefShutdown.
  static CefRefPtr<CefRequestContext> GetGlobalContext();

  // The folder of the context's data; empty for a context kept in memory.
  virtual CefString GetCachePath() = 0;

  // Preferences. UI thread. Whether |name| exists and may be changed.
  virtual bool CanSetPreference(const CefString& name) = 0;
  // Sets |name| to |value| (null restores its default); false with |error|
  // set when it cannot be set.
  virtual bool SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                             CefString& error) = 0;

  // The context's cookie store; |callback|, when given, runs once the store
  // is ready. Null when the context has no cookie store.
  virtual CefRefPtr<CefCookieManager> GetCookieManager(
      CefRefPtr<CefCompletionCallback> callback) = 0;

  // Clearing. Each runs |callback|, when given, once it has finished.
  virtual void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) = 0;
  virtual void ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) = 0;
  virtual void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) = 0;
  virtual void CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_CONTEXT_H_
