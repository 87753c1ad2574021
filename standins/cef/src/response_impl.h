#ifndef CEF_SRC_RESPONSE_IMPL_H_
#define CEF_SRC_RESPONSE_IMPL_H_

#include "include/cef_response.h"
#include "src/response_head.h"

namespace cef_internal {

// A read-only response made from an answer's head.
CefRefPtr<CefResponse> CreateResponse(ResponseHead head);

}  // namespace cef_internal

#endif  // CEF_SRC_RESPONSE_IMPL_H_
