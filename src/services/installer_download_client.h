#ifndef TAVRIN_SERVICES_INSTALLER_DOWNLOAD_CLIENT_H_
#define TAVRIN_SERVICES_INSTALLER_DOWNLOAD_CLIENT_H_

#include <cstdint>
#include <fstream>
#include <string>

#include "bridge/bridge_reply.h"
#include "browser/shell_open.h"
#include "include/cef_urlrequest.h"
#include "services/update_outcome.h"

// Downloads one installer into its staging file, verifies it, moves it to
// its ".exe" name and starts it, then answers the "downloadAndInstallUpdate"
// query once. UI thread, like every URL request client. It never deletes
// the target file, and only its failures delete the staging file.
class InstallerDownloadClient : public CefURLRequestClient {
 public:
  // Opens |staging_path| for writing. |launcher| starts the verified
  // installer; |installation| is let go once the query is answered.
  InstallerDownloadClient(CefRefPtr<BridgeCallback> callback, std::string sha256, uint64_t bytes,
                          std::wstring staging_path, std::wstring target_path, ShellOpener launcher,
                          InstallationToken installation);

  void OnRequestComplete(CefRefPtr<CefURLRequest> request) override;
  void OnUploadProgress(CefRefPtr<CefURLRequest> request, int64_t current, int64_t total) override;
  void OnDownloadProgress(CefRefPtr<CefURLRequest> request, int64_t current,
                          int64_t total) override;
  // Writes each piece as it arrives; a write error or a byte past the
  // expected size ends the transfer.
  void OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data,
                      size_t data_length) override;
  // A server or proxy that asks for credentials gets none.
  bool GetAuthCredentials(bool is_proxy, const CefString& host, int port, const CefString& realm,
                          const CefString& scheme, CefRefPtr<CefAuthCallback> callback) override;

 private:
  void Fail(const std::string& status);

  CefRefPtr<BridgeCallback> callback_;
  const std::string expected_sha256_;
  const uint64_t expected_bytes_;
  uint64_t received_bytes_ = 0;
  const std::wstring staging_path_;
  const std::wstring target_path_;
  std::ofstream staging_;
  bool aborted_ = false;
  const ShellOpener launcher_;
  InstallationToken installation_;

  IMPLEMENT_REFCOUNTING(InstallerDownloadClient);
};

#endif  // TAVRIN_SERVICES_INSTALLER_DOWNLOAD_CLIENT_H_
