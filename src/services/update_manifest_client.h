#ifndef TAVRIN_SERVICES_UPDATE_MANIFEST_CLIENT_H_
#define TAVRIN_SERVICES_UPDATE_MANIFEST_CLIENT_H_

#include <functional>
#include <string>

#include "bridge/bridge_reply.h"
#include "include/cef_urlrequest.h"
#include "services/update_offer.h"

// Fetches the update manifest for one "checkForUpdates" and answers it with
// the check's result. UI thread, like every URL request client.
class UpdateManifestClient : public CefURLRequestClient {
 public:
  // |on_offer| hears of a valid manifest before the query is answered.
  UpdateManifestClient(CefRefPtr<BridgeCallback> callback, std::string current_version,
                       std::function<void(const UpdateOffer&)> on_offer);

  void OnRequestComplete(CefRefPtr<CefURLRequest> request) override;
  void OnUploadProgress(CefRefPtr<CefURLRequest> request, int64_t current, int64_t total) override;
  void OnDownloadProgress(CefRefPtr<CefURLRequest> request, int64_t current,
                          int64_t total) override;
  // A body past its cap ends the transfer at once.
  void OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data,
                      size_t data_length) override;
  // A server or proxy that asks for credentials gets none.
  bool GetAuthCredentials(bool is_proxy, const CefString& host, int port, const CefString& realm,
                          const CefString& scheme, CefRefPtr<CefAuthCallback> callback) override;

 private:
  CefRefPtr<BridgeCallback> callback_;
  const std::string current_version_;
  const std::function<void(const UpdateOffer&)> on_offer_;
  std::string body_;
  bool too_large_ = false;

  IMPLEMENT_REFCOUNTING(UpdateManifestClient);
};

#endif  // TAVRIN_SERVICES_UPDATE_MANIFEST_CLIENT_H_
