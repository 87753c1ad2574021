#ifndef CEF_INCLUDE_CEF_COOKIE_H_
#define CEF_INCLUDE_CEF_COOKIE_H_

#include "include/cef_base.h"
#include "include/cef_callback.h"

// Told once how many cookies a deletion removed. UI thread.
class CefDeleteCookiesCallback : public virtual CefBaseRefCounted {
 public:
  virtual void OnComplete(int num_deleted) = 0;
};

// The cookie store of a request context.
class CefCookieManager : public virtual CefBaseRefCounted {
 public:
  // Deletes the cookies of |url| named |cookie_name|; an empty URL means every
  // host and an empty name every cookie. False when the store cannot be
  // reached, and then |callback| is never run.
  virtual bool DeleteCookies(const CefString& url, const CefString& cookie_name,
                             CefRefPtr<CefDeleteCookiesCallback> callback) = 0;
};

#endif  // CEF_INCLUDE_CEF_COOKIE_H_
