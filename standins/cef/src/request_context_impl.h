#ifndef CEF_SRC_REQUEST_CONTEXT_IMPL_H_
#define CEF_SRC_REQUEST_CONTEXT_IMPL_H_

#include "include/cef_request_context.h"

namespace cef_internal {

class RequestContextImpl final : public CefRequestContext {
 public:
  explicit RequestContextImpl(const CefString& cache_path) : cache_path_(cache_path) {}

  CefString GetCachePath() override { return cache_path_; }

 private:
  const CefString cache_path_;

  IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_REQUEST_CONTEXT_IMPL_H_
