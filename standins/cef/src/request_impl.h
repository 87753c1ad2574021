#ifndef CEF_SRC_REQUEST_IMPL_H_
#define CEF_SRC_REQUEST_IMPL_H_

#include <string>

#include "include/cef_request.h"

// A read-only request for a navigation of a simulated browser.
CefRefPtr<CefRequest> CreateNavigationRequest(const std::string& url,
                                              cef_transition_type_t transition);

// A request that a CefURLRequest has taken cannot be changed any more.
void MakeRequestReadOnly(CefRefPtr<CefRequest> request);

#endif  // CEF_SRC_REQUEST_IMPL_H_
