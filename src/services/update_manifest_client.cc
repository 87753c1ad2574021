/*
 * Fetches the manifest for one update check and turns the result into its answer. OnDownloadData
 * collects the body up to kMaxManifestBytes and cancels past it. OnRequestComplete then picks one
 * of three outcomes: "network-error", a parsed offer, or "invalid-manifest". A parsed offer is
 * first handed to |on_offer_| and only then answered. The reply is posted as a UI task, and the
 * callback is given up so it is used once.
 */
#include "services/update_manifest_client.h"

#include <optional>
#include <utility>

#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "services/update_config.h"

UpdateManifestClient::UpdateManifestClient(CefRefPtr<BridgeCallback> callback,
                                           std::string current_version,
                                           std::function<void(const UpdateOffer&)> on_offer)
    : callback_(std::move(callback)),
      current_version_(std::move(current_version)),
      on_offer_(std::move(on_offer)) {}

void UpdateManifestClient::OnRequestComplete(CefRefPtr<CefURLRequest> request) {
  CEF_REQUIRE_UI_THREAD();
  CefRefPtr<CefResponse> response = request->GetResponse();
  // Only a whole answer of 200 from the update host, also after redirects,
  // is read as a manifest.
  const bool received = !too_large_ && request->GetRequestStatus() == UR_SUCCESS && response &&
                        response->GetStatus() == 200 &&
                        IsTrustedUpdateUrl(response->GetURL().ToString());
  CefRefPtr<CefDictionaryValue> answer;
  if (!received) {
    answer = UpdateCheckWithoutOffer(current_version_, "network-error");
  } else if (const std::optional<UpdateOffer> offer = ParseUpdateManifest(body_)) {
    // Any valid offer is reported here, newer or not, before the answer is built.
    if (on_offer_) on_offer_(*offer);
    answer = UpdateCheckWithOffer(current_version_, *offer);
  } else {
    answer = UpdateCheckWithoutOffer(current_version_, "invalid-manifest");
  }
  // std::exchange leaves |callback_| null, so this client keeps no callback after replying.
  CefPostTask(TID_UI, base::BindOnce(
                          [](CefRefPtr<BridgeCallback> callback,
                             CefRefPtr<CefDictionaryValue> result) { ReplyJson(callback, result); },
                          std::exchange(callback_, nullptr), answer));
}

void UpdateManifestClient::OnUploadProgress(CefRefPtr<CefURLRequest>, int64_t, int64_t) {}

void UpdateManifestClient::OnDownloadProgress(CefRefPtr<CefURLRequest>, int64_t, int64_t) {}

void UpdateManifestClient::OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data,
                                          size_t data_length) {
  CEF_REQUIRE_UI_THREAD();
  // The cap is checked before appending. With 65536 bytes held, one more byte makes 65537 > 65536,
  // so the body is dropped and the request cancelled. A body of exactly 65536 bytes is kept.
  if (body_.size() + data_length > kMaxManifestBytes) {
    too_large_ = true;
    body_.clear();
    request->Cancel();
    return;
  }
  body_.append(static_cast<const char*>(data), data_length);
}

// Returning false supplies no credentials, so such a request ends without success and the check
// answers "network-error".
bool UpdateManifestClient::GetAuthCredentials(bool, const CefString&, int, const CefString&,
                                              const CefString&, CefRefPtr<CefAuthCallback>) {
  return false;
}
