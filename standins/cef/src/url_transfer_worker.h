#ifndef CEF_SRC_URL_TRANSFER_WORKER_H_
#define CEF_SRC_URL_TRANSFER_WORKER_H_

#include <memory>
#include <string>

#include "src/proxy_setting.h"
#include "src/url_transfer.h"

namespace cef_internal {

struct TransferPlan {
  std::string url;
  std::string method;
  ProxySetting proxy;
};

// Runs |plan| over WinHTTP on a thread of its own and reports to
// |transfer|: redirects are followed here (at most 20), a 401 or 407 asks
// the client for credentials, the body is read as it arrives. Canceling
// takes effect at the worker's next step; a read in progress cannot be
// interrupted.
void StartTransferWorker(std::shared_ptr<UrlTransfer> transfer, TransferPlan plan);

// Waits until every worker has ended (CefShutdown, after canceling them).
void WaitForTransferWorkers();

}  // namespace cef_internal

#endif  // CEF_SRC_URL_TRANSFER_WORKER_H_
