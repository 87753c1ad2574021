#ifndef CEF_SRC_URL_REQUEST_IMPL_H_
#define CEF_SRC_URL_REQUEST_IMPL_H_

namespace cef_internal {

// CefShutdown: cancels the URL requests still running, lets their clients go
// without a completion and waits for their workers to end.
void ShutDownUrlRequests();

}  // namespace cef_internal

#endif  // CEF_SRC_URL_REQUEST_IMPL_H_
