#include "src/url_request_impl.h"

#include <algorithm>
#include <memory>
#include <utility>
#include <vector>

#include "include/cef_task.h"
#include "include/cef_urlrequest.h"
#include "src/request_context_impl.h"
#include "src/request_impl.h"
#include "src/response_impl.h"
#include "src/url_transfer.h"
#include "src/url_transfer_worker.h"

namespace cef_internal {

namespace {

class URLRequestImpl;

// The requests still running, held here so that they live until their
// completion although the application need not keep them. UI thread only.
std::vector<CefRefPtr<URLRequestImpl>>& LiveRequests() {
  static std::vector<CefRefPtr<URLRequestImpl>> requests;
  return requests;
}

// Answers one question for credentials of a transfer, once; released
// unanswered, it refuses.
class AuthCallbackImpl final : public CefAuthCallback {
 public:
  AuthCallbackImpl(std::weak_ptr<UrlTransfer> transfer, uint64_t serial)
      : transfer_(std::move(transfer)), serial_(serial) {}
  ~AuthCallbackImpl() override { Answer(std::nullopt); }

  void Continue(const CefString& username, const CefString& password) override {
    Answer(Credentials{username.ToString(), password.ToString()});
  }
  void Cancel() override { Answer(std::nullopt); }

 private:
  void Answer(std::optional<Credentials> credentials) {
    if (std::shared_ptr<UrlTransfer> transfer = transfer_.lock()) {
      transfer->AnswerCredentials(serial_, std::move(credentials));
    }
  }

  const std::weak_ptr<UrlTransfer> transfer_;
  const uint64_t serial_;
  IMPLEMENT_REFCOUNTING(AuthCallbackImpl);
};

// The UI thread's side of a request: it hands the worker's news to the
// client, in order, and ends the request exactly once.
class URLRequestImpl final : public CefURLRequest, public UrlTransfer::Listener {
 public:
  // Body bytes handed to the client in one task at most.
  static constexpr size_t kBytesPerTask = 1 << 20;

  URLRequestImpl(CefRefPtr<CefRequest> request, CefRefPtr<CefURLRequestClient> client)
      : request_(std::move(request)),
        client_(std::move(client)),
        transfer_(std::make_shared<UrlTransfer>()) {}

  void Start(TransferPlan plan) {
    transfer_->SetListener(this);
    LiveRequests().push_back(this);
    StartTransferWorker(transfer_, std::move(plan));
  }

  // The runtime shuts down: the client hears nothing more.
  void Abandon() {
    transfer_->SetListener(nullptr);
    transfer_->Cancel();
    completed_ = true;
  }

  CefRefPtr<CefRequest> GetRequest() override { return request_; }
  CefRefPtr<CefURLRequestClient> GetClient() override { return client_; }
  Status GetRequestStatus() override { return status_; }
  ErrorCode GetRequestError() override { return error_; }
  CefRefPtr<CefResponse> GetResponse() override { return response_; }
  bool ResponseWasCached() override { return false; }

  void Cancel() override {
    if (!CefCurrentlyOn(TID_UI) || status_ != UR_IO_PENDING) return;
    status_ = UR_CANCELED;
    error_ = ERR_ABORTED;
    transfer_->Cancel();
    // The completion comes in a task of its own, never inside this call.
    transfer_->Poke();
  }

  void OnTransferNews() override {
    if (completed_) return;
    // Keeps this request alive through its client's calls.
    CefRefPtr<URLRequestImpl> self(this);
    if (status_ == UR_CANCELED) return Complete();
    // Each piece is taken only when it is handed over, so that a Cancel
    // from the client drops all the others.
    for (size_t delivered = 0; delivered < kBytesPerTask;) {
      TransferNews news = transfer_->TakeNews();
      if (news.question) AskForCredentials(*news.question);
      if (news.head) {
        response_ = CreateResponse(*news.head);
        expected_bytes_ = news.content_length;
      }
      if (news.piece) {
        delivered += news.piece->size();
        received_bytes_ += static_cast<int64_t>(news.piece->size());
        client_->OnDownloadData(this, news.piece->data(), news.piece->size());
        if (status_ != UR_IO_PENDING) return;  // completed from Cancel's task
        client_->OnDownloadProgress(this, received_bytes_, expected_bytes_);
        if (status_ != UR_IO_PENDING) return;
      }
      if (news.end_status) {
        status_ = *news.end_status;
        error_ = news.end_error;
        return Complete();
      }
      if (!news.piece) return;  // the worker posts again when it has more
    }
    // Other work of the UI thread gets its turn before the next pieces.
    if (transfer_->HasPieces()) transfer_->Poke();
  }

 private:
  void AskForCredentials(const AuthQuestion& question) {
    CefRefPtr<CefAuthCallback> callback = new AuthCallbackImpl(transfer_, question.serial);
    if (!client_->GetAuthCredentials(question.is_proxy, question.host, question.port,
                                     question.realm, question.scheme, callback)) {
      callback->Cancel();
    }
  }

  void Complete() {
    completed_ = true;
    transfer_->SetListener(nullptr);
    client_->OnRequestComplete(this);
    std::vector<CefRefPtr<URLRequestImpl>>& live = LiveRequests();
    live.erase(std::remove(live.begin(), live.end(), CefRefPtr<URLRequestImpl>(this)), live.end());
  }

  const CefRefPtr<CefRequest> request_;
  const CefRefPtr<CefURLRequestClient> client_;
  const std::shared_ptr<UrlTransfer> transfer_;
  CefRefPtr<CefResponse> response_;
  Status status_ = UR_IO_PENDING;
  ErrorCode error_ = ERR_NONE;
  bool completed_ = false;
  int64_t received_bytes_ = 0;
  int64_t expected_bytes_ = -1;
  IMPLEMENT_REFCOUNTING(URLRequestImpl);
};

ProxySetting ProxyOf(CefRefPtr<CefRequestContext> context) {
  if (!context) context = CefRequestContext::GetGlobalContext();
  if (auto* own = dynamic_cast<RequestContextImpl*>(context.get())) {
    return ParseProxySwitch(own->proxy_switch());
  }
  return {};
}

}  // namespace

void ShutDownUrlRequests() {
  std::vector<CefRefPtr<URLRequestImpl>> live = std::move(LiveRequests());
  LiveRequests().clear();
  for (const auto& request : live) request->Abandon();
  live.clear();
  WaitForTransferWorkers();
}

}  // namespace cef_internal

CefRefPtr<CefURLRequest> CefURLRequest::Create(CefRefPtr<CefRequest> request,
                                               CefRefPtr<CefURLRequestClient> client,
                                               CefRefPtr<CefRequestContext> request_context) {
  using namespace cef_internal;
  if (!CefCurrentlyOn(TID_UI) || !request || !client) return nullptr;
  MakeRequestReadOnly(request);
  CefRefPtr<URLRequestImpl> url_request = new URLRequestImpl(request, client);
  url_request->Start(TransferPlan{request->GetURL().ToString(), request->GetMethod().ToString(),
                                  ProxyOf(request_context)});
  return url_request;
}
