#ifndef CEF_INCLUDE_CEF_URLREQUEST_H_
#define CEF_INCLUDE_CEF_URLREQUEST_H_

#include <cstddef>
#include <cstdint>

#include "include/cef_auth_callback.h"
#include "include/cef_base.h"
#include "include/cef_request.h"
#include "include/cef_request_context.h"
#include "include/cef_response.h"
#include "include/internal/cef_types_content.h"
#include "include/internal/cef_types_urlrequest.h"

class CefURLRequestClient;

// A network request made by the application itself, outside any page. Its
// client hears of it on the thread that made it, here the UI thread: the
// body in pieces, then exactly one completion.
class CefURLRequest : public virtual CefBaseRefCounted {
 public:
  typedef cef_urlrequest_status_t Status;
  typedef cef_errorcode_t ErrorCode;

  // Starts |request| (made read-only) in |request_context|, the global
  // context when null. UI thread only; null off it, while the runtime is not
  // running, or without a request or client.
  static CefRefPtr<CefURLRequest> Create(CefRefPtr<CefRequest> request,
                                         CefRefPtr<CefURLRequestClient> client,
                                         CefRefPtr<CefRequestContext> request_context);

  virtual CefRefPtr<CefRequest> GetRequest() = 0;
  virtual CefRefPtr<CefURLRequestClient> GetClient() = 0;
  virtual Status GetRequestStatus() = 0;
  virtual ErrorCode GetRequestError() = 0;
  // The answer once its headers have arrived; null before that and for a
  // request that got none.
  virtual CefRefPtr<CefResponse> GetResponse() = 0;
  virtual bool ResponseWasCached() = 0;
  // Ends the request: no more data reaches the client, and its completion
  // follows with UR_CANCELED. UI thread; also from inside the client's
  // callbacks.
  virtual void Cancel() = 0;
};

// Hears of one CefURLRequest, on the UI thread.
class CefURLRequestClient : public virtual CefBaseRefCounted {
 public:
  // Once, at the end, whatever the outcome.
  virtual void OnRequestComplete(CefRefPtr<CefURLRequest> request) = 0;
  virtual void OnUploadProgress(CefRefPtr<CefURLRequest> request, int64_t current,
                                int64_t total) = 0;
  // After each piece: bytes so far and the announced size (-1 when unknown).
  virtual void OnDownloadProgress(CefRefPtr<CefURLRequest> request, int64_t current,
                                  int64_t total) = 0;
  virtual void OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data,
                              size_t data_length) = 0;
  // A server (401) or proxy (407) asks for credentials. Return true and
  // answer |callback| to give them or to refuse; false refuses at once. A
  // refused request goes on with that answer as its response.
  virtual bool GetAuthCredentials(bool isProxy, const CefString& host, int port,
                                  const CefString& realm, const CefString& scheme,
                                  CefRefPtr<CefAuthCallback> callback) = 0;
};

#endif  // CEF_INCLUDE_CEF_URLREQUEST_H_
