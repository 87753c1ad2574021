#ifndef CEF_INCLUDE_CEF_REQUEST_H_
#define CEF_INCLUDE_CEF_REQUEST_H_

#include <cstdint>

#include "include/cef_base.h"
#include "include/internal/cef_types_content.h"
#include "include/internal/cef_types_urlrequest.h"

// A network request. The runtime hands out read-only requests; setters then
// change nothing.
class CefRequest : public virtual CefBaseRefCounted {
 public:
  typedef cef_transition_type_t TransitionType;

  static CefRefPtr<CefRequest> Create();

  virtual bool IsReadOnly() = 0;
  virtual CefString GetURL() = 0;
  virtual void SetURL(const CefString& url) = 0;
  // "GET" unless set otherwise.
  virtual CefString GetMethod() = 0;
  virtual void SetMethod(const CefString& method) = 0;
  // UR_FLAG_* bits for a CefURLRequest; 0 unless set.
  virtual int GetFlags() = 0;
  virtual void SetFlags(int flags) = 0;
  virtual TransitionType GetTransitionType() = 0;
  virtual uint64_t GetIdentifier() = 0;
};

#endif  // CEF_INCLUDE_CEF_REQUEST_H_
