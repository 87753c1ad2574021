#ifndef CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
#define CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_

#include "include/cef_base.h"
#include "include/cef_ssl_status.h"

// One entry of a browser's history, as it was when the entry was asked for.
class CefNavigationEntry : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetTitle() = 0;
  virtual CefRefPtr<CefSSLStatus> GetSSLStatus() = 0;
};

#endif  // CEF_INCLUDE_CEF_NAVIGATION_ENTRY_H_
