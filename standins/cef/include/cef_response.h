#ifndef CEF_INCLUDE_CEF_RESPONSE_H_
#define CEF_INCLUDE_CEF_RESPONSE_H_

#include <map>

#include "include/cef_base.h"
#include "include/internal/cef_types_content.h"

// The answer to a network request: its status line, headers and the URL it
// came from after redirects. The runtime hands out read-only responses.
class CefResponse : public virtual CefBaseRefCounted {
 public:
  typedef std::multimap<CefString, CefString> HeaderMap;

  virtual bool IsReadOnly() = 0;
  virtual cef_errorcode_t GetError() = 0;
  // The HTTP status code.
  virtual int GetStatus() = 0;
  virtual CefString GetStatusText() = 0;
  // From Content-Type, in lower case: "text/html" and "utf-8" of
  // "text/html; charset=UTF-8"; empty when the header does not say.
  virtual CefString GetMimeType() = 0;
  virtual CefString GetCharset() = 0;
  // The first header of that name, in any case; empty when there is none.
  virtual CefString GetHeaderByName(const CefString& name) = 0;
  // Every header, names as the server wrote them (a multimap keeps the
  // order of headers of one name).
  virtual void GetHeaderMap(HeaderMap& headerMap) = 0;
  // The URL that gave this answer, after every redirect.
  virtual CefString GetURL() = 0;
};

#endif  // CEF_INCLUDE_CEF_RESPONSE_H_
