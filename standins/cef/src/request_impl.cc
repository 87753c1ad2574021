/*
 * A CefRequest whose URL, method and flags can change until it is made read-only; after that, the
 * setters quietly do nothing. Navigation requests start read-only. Every request gets the next
 * identifier from a process-wide counter.
 */
#include "src/request_impl.h"

namespace {

class RequestImpl : public CefRequest {
 public:
  RequestImpl(bool read_only, std::string url, TransitionType transition)
      : read_only_(read_only), url_(std::move(url)), transition_(transition), id_(NextId()) {}

  void MakeReadOnly() { read_only_ = true; }

  bool IsReadOnly() override { return read_only_; }
  CefString GetURL() override { return url_; }
  void SetURL(const CefString& url) override {
    // A read-only request ignores the change without reporting it; the same holds for the method
    // and flags below.
    if (!read_only_) url_ = url.ToString();
  }
  CefString GetMethod() override { return method_; }
  void SetMethod(const CefString& method) override {
    if (!read_only_) method_ = method.ToString();
  }
  int GetFlags() override { return flags_; }
  void SetFlags(int flags) override {
    if (!read_only_) flags_ = flags;
  }
  TransitionType GetTransitionType() override { return transition_; }
  uint64_t GetIdentifier() override { return id_; }

 private:
  static uint64_t NextId() {
    // The first request made gets 1, the next 2.
    static uint64_t last = 0;
    return ++last;
  }

  bool read_only_;
  std::string url_;
  std::string method_ = "GET";
  int flags_ = UR_FLAG_NONE;
  const TransitionType transition_;
  const uint64_t id_;
  IMPLEMENT_REFCOUNTING(RequestImpl);
};

}  // namespace

CefRefPtr<CefRequest> CefRequest::Create() { return new RequestImpl(false, "", TT_EXPLICIT); }

void MakeRequestReadOnly(CefRefPtr<CefRequest> request) {
  // A request that this file did not make fails the cast and is left as it was.
  if (auto* own = dynamic_cast<RequestImpl*>(request.get())) own->MakeReadOnly();
}

CefRefPtr<CefRequest> CreateNavigationRequest(const std::string& url,
                                              cef_transition_type_t transition) {
  return new RequestImpl(true, url, transition);
}
