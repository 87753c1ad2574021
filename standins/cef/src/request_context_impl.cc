/*
 * Serves a request context's preference, cookie and clearing calls, and records each one in the
 * shared RequestContextLog. With the engine, cookie deletion and cache clearing complete when the
 * engine does, and the other calls complete in a posted task. Without the engine, RecordOwing
 * keeps the callback, so a test decides when the call completes. Fields on the log let a test
 * refuse preferences, withhold the cookie manager or refuse cookie deletion.
 */
#include "src/request_context_impl.h"

#include <string>
#include <utility>

#include "include/cef_parser.h"
#include "src/engine/engine.h"
#include "src/engine/engine_storage.h"
#include "src/runtime_tasks.h"

namespace cef_internal {

namespace {

// The cookie store of a simulated context: deletions are recorded in the
// context's log and complete when a test delivers them.
class CookieManagerImpl final : public CefCookieManager {
 public:
  explicit CookieManagerImpl(std::shared_ptr<RequestContextLog> log) : log_(std::move(log)) {}

  bool DeleteCookies(const CefString& url, const CefString& cookie_name,
                     CefRefPtr<CefDeleteCookiesCallback> callback) override {
    std::vector<std::string> args{url.ToString(), cookie_name.ToString()};
    // A refused deletion is logged without its callback, which is never called.
    if (log_->delete_cookies_refused) {
      log_->Record("DeleteCookies", std::move(args));
      return false;
    }
    if (engine::Engine* engine = engine::Engine::Get()) {
      // args is copied, not moved, because args[0] and args[1] are still read for the engine call.
      log_->Record("DeleteCookies", args);
      engine::DeleteEngineCookies(*engine, args[0], args[1], [callback](int deleted) {
        // A null callback is allowed; the deletion still runs.
        if (callback) callback->OnComplete(deleted);
      });
      return true;
    }
    log_->RecordOwing("DeleteCookies", std::move(args), std::move(callback));
    return true;
  }

 private:
  const std::shared_ptr<RequestContextLog> log_;
  IMPLEMENT_REFCOUNTING(CookieManagerImpl);
};

// With the engine, what the protocol cannot reach has nothing of the
// engine's to change: the call completes in a task of its own, as CEF
// completes it after the call.
void CompleteLater(CefRefPtr<CefCompletionCallback> callback) {
  if (callback) PostRuntimeTask([callback] { callback->OnComplete(); });
}

std::string ValueAsJson(CefRefPtr<CefValue> value) {
  // A null value is recorded in the SetPreference log entry as the JSON literal "null".
  if (!value) return "null";
  return CefWriteJSON(value, JSON_WRITER_DEFAULT).ToString();
}

}  // namespace

bool RequestContextImpl::CanSetPreference(const CefString& name) {
  log_->Record("CanSetPreference", {name.ToString()});
  // Every name is allowed unless a test put it in refused_preferences.
  return log_->refused_preferences.count(name.ToString()) == 0;
}

bool RequestContextImpl::SetPreference(const CefString& name, CefRefPtr<CefValue> value,
                                       CefString& error) {
  // The record is written before the refusal check, so refused attempts also appear in the log.
  log_->Record("SetPreference", {name.ToString(), ValueAsJson(value)});
  if (log_->refused_preferences.count(name.ToString())) {
    error = "Trying to modify a preference that cannot be set: " + name.ToString();
    return false;
  }
  return true;
}

CefRefPtr<CefCookieManager> RequestContextImpl::GetCookieManager(
    CefRefPtr<CefCompletionCallback> callback) {
  if (!log_->cookie_manager_available) {
    log_->Record("GetCookieManager", {});
    // When the manager is unavailable, the callback is dropped without ever being called.
    return nullptr;
  }
  if (engine::Engine::Get()) {
    log_->Record("GetCookieManager", {});
    CompleteLater(callback);
  } else {
    log_->RecordOwing("GetCookieManager", {}, std::move(callback));
  }
  // One cookie manager is made per context, on the first request that succeeds, and later requests
  // get the same one, which writes to the same log.
  if (!cookie_manager_) cookie_manager_ = new CookieManagerImpl(log_);
  return cookie_manager_;
}

void RequestContextImpl::ClearCertificateExceptions(CefRefPtr<CefCompletionCallback> callback) {
  if (engine::Engine::Get()) {
    log_->Record("ClearCertificateExceptions", {});
    CompleteLater(callback);
    return;
  }
  log_->RecordOwing("ClearCertificateExceptions", {}, std::move(callback));
}

void RequestContextImpl::ClearHttpCache(CefRefPtr<CefCompletionCallback> callback) {
  if (engine::Engine* engine = engine::Engine::Get()) {
    log_->Record("ClearHttpCache", {});
    // Only this clear reaches the engine; the callback runs when the engine reports that the cache
    // is cleared.
    engine::ClearEngineCache(*engine, [callback] {
      if (callback) callback->OnComplete();
    });
    return;
  }
  log_->RecordOwing("ClearHttpCache", {}, std::move(callback));
}

void RequestContextImpl::ClearHttpAuthCredentials(CefRefPtr<CefCompletionCallback> callback) {
  if (engine::Engine::Get()) {
    log_->Record("ClearHttpAuthCredentials", {});
    CompleteLater(callback);
    return;
  }
  log_->RecordOwing("ClearHttpAuthCredentials", {}, std::move(callback));
}

void RequestContextImpl::CloseAllConnections(CefRefPtr<CefCompletionCallback> callback) {
  if (engine::Engine::Get()) {
    log_->Record("CloseAllConnections", {});
    CompleteLater(callback);
    return;
  }
  log_->RecordOwing("CloseAllConnections", {}, std::move(callback));
}

}  // namespace cef_internal
