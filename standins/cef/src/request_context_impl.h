#ifndef CEF_SRC_REQUEST_CONTEXT_IMPL_H_
#define CEF_SRC_REQUEST_CONTEXT_IMPL_H_

#include <optional>
#include <string>

#include "include/cef_request_context.h"

namespace cef_internal {

class RequestContextImpl final : public CefRequestContext {
 public:
  RequestContextImpl(const CefString& cache_path, std::optional<std::string> proxy_switch)
      : cache_path_(cache_path), proxy_switch_(std::move(proxy_switch)) {}

  CefString GetCachePath() override { return cache_path_; }
  // The --proxy-server switch's value when the context was made; nothing
  // when the switch was absent.
  const std::optional<std::string>& proxy_switch() const { return proxy_switch_; }

 private:
  const CefString cache_path_;
  const std::optional<std::string> proxy_switch_;

  IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_REQUEST_CONTEXT_IMPL_H_
