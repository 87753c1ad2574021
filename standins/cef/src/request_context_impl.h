#ifndef CEF_SRC_REQUEST_CONTEXT_IMPL_H_
#define CEF_SRC_REQUEST_CONTEXT_IMPL_H_

#include <memory>
#include <optional>
#include <string>

#include "include/cef_request_context.h"
#include "src/request_context_log.h"

namespace cef_internal {

// A request context without an engine behind it: its preferences, cookie
// store and clearing operations are recorded (request_context_impl.cc), and
// their callbacks run when a test delivers them.
class RequestContextImpl final : public CefRequestContext {
 public:
  RequestContextImpl(const CefString& cache_path, std::optional<std::string> proxy_switch)
      : cache_path_(cache_path), proxy_switch_(std::move(proxy_switch)) {}

  CefString GetCachePath() override { return cache_path_; }
  // The --proxy-server switch's value when the context was made; nothing
  // when the switch was absent.
  const std::optional<std::string>& proxy_switch() const { return proxy_switch_; }

  bool CanSetPreference(const CefString& name) override;
  bool SetPreference(const CefString& name, CefRefPtr<CefValue> value, CefString& error) override;
  CefRefPtr<CefCookieManager> GetCookieManager(CefRefPtr<CefCompletionCallback> callback) override;
  void ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) override;
  void ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) override;
  void ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) override;
  void CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) override;

  RequestContextLog& log() { return *log_; }

 private:
  const CefString cache_path_;
  const std::optional<std::string> proxy_switch_;
  const std::shared_ptr<RequestContextLog> log_ = std::make_shared<RequestContextLog>();
  CefRefPtr<CefCookieManager> cookie_manager_;

  IMPLEMENT_REFCOUNTING(RequestContextImpl);
};

}  // namespace cef_internal

#endif  // CEF_SRC_REQUEST_CONTEXT_IMPL_H_
