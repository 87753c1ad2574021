/*
 * Streams a download into a staging file, then checks its status, response URL, size and SHA-256,
 * renames it to its target and starts it from a later UI task. A failure deletes the staging file
 * and reports through PostUpdateOutcome. Because callback_ is cleared with std::exchange on either
 * path, the query is answered only once.
 */
#include "services/installer_download_client.h"

#include <windows.h>

#include <filesystem>
#include <utility>

#include "include/base/cef_bind.h"
#include "include/cef_task.h"
#include "include/wrapper/cef_closure_task.h"
#include "include/wrapper/cef_helpers.h"
#include "services/locked_installer.h"
#include "services/update_config.h"

namespace {

// Starts the verified installer, which |installer| still holds locked, and
// answers the query.
void LaunchInstaller(CefRefPtr<BridgeCallback> callback, std::wstring target_path,
                     LockedInstaller installer, ShellOpener launcher, InstallationToken) {
  // The locked handle stays open across this call, so the file that is launched is the one that
  // was verified.
  const bool started = launcher(target_path, L"/S /TAVRIN_RESTART");
  installer.Close();
  // The unnamed InstallationToken parameter lives until this function returns, so it is let go
  // only after the answer.
  ReplyOkStatus(callback, started, started ? "install-started" : "launch-failed");
}

}  // namespace

// staging_ is built from staging_path_, which works only because the header declares staging_path_
// before staging_; that order must be kept.
InstallerDownloadClient::InstallerDownloadClient(CefRefPtr<BridgeCallback> callback,
                                                 std::string sha256, uint64_t bytes,
                                                 std::wstring staging_path,
                                                 std::wstring target_path, ShellOpener launcher,
                                                 InstallationToken installation)
    : callback_(std::move(callback)),
      expected_sha256_(std::move(sha256)),
      expected_bytes_(bytes),
      staging_path_(std::move(staging_path)),
      target_path_(std::move(target_path)),
      staging_(std::filesystem::path(staging_path_), std::ios::binary | std::ios::trunc),
      launcher_(std::move(launcher)),
      installation_(std::move(installation)) {}

void InstallerDownloadClient::OnRequestComplete(CefRefPtr<CefURLRequest> request) {
  CEF_REQUIRE_UI_THREAD();
  staging_.close();
  // Closing flushes the stream; a failed flush, like any earlier stream failure, marks the
  // download aborted.
  if (staging_.fail()) aborted_ = true;
  CefRefPtr<CefResponse> response = request->GetResponse();
  // A status other than 200, an untrusted response URL, a byte count other than the expected one
  // or an aborted write all give the same failure status.
  if (!response || response->GetStatus() != 200 ||
      !IsTrustedUpdateUrl(response->GetURL().ToString()) || received_bytes_ != expected_bytes_ ||
      aborted_) {
    return Fail("validation-failed");
  }
  // Locked before it is hashed and until it has started: no other process
  // can swap the verified file.
  LockedInstaller installer(staging_path_);
  if (!installer.VerifySha256(expected_sha256_)) {
    installer.Close();
    return Fail("validation-failed");
  }
  if (!installer.MoveTo(target_path_)) {
    installer.Close();
    return Fail("staging-failed");
  }
  // The installer and the token move into the task, and the client keeps neither of them.
  CefPostTask(TID_UI,
              base::BindOnce(&LaunchInstaller, std::exchange(callback_, nullptr), target_path_,
                             std::move(installer), launcher_, std::move(installation_)));
}

void InstallerDownloadClient::OnUploadProgress(CefRefPtr<CefURLRequest>, int64_t, int64_t) {}

void InstallerDownloadClient::OnDownloadProgress(CefRefPtr<CefURLRequest>, int64_t, int64_t) {}

void InstallerDownloadClient::OnDownloadData(CefRefPtr<CefURLRequest> request, const void* data,
                                             size_t data_length) {
  CEF_REQUIRE_UI_THREAD();
  // received_bytes_ never exceeds expected_bytes_, so the subtraction cannot wrap. With 100 bytes
  // expected and 90 received, a 20-byte piece is refused. A stream that failed to open is caught
  // here too.
  if (!staging_ || data_length > expected_bytes_ - received_bytes_) {
    aborted_ = true;
    request->Cancel();
    return;
  }
  staging_.write(static_cast<const char*>(data), static_cast<std::streamsize>(data_length));
  if (!staging_) {
    aborted_ = true;
    request->Cancel();
    return;
  }
  received_bytes_ += data_length;
}

bool InstallerDownloadClient::GetAuthCredentials(bool, const CefString&, int, const CefString&,
                                                 const CefString&, CefRefPtr<CefAuthCallback>) {
  // Returning false declines the request for credentials.
  return false;
}

void InstallerDownloadClient::Fail(const std::string& status) {
  DeleteFileW(staging_path_.c_str());
  PostUpdateOutcome(std::exchange(callback_, nullptr), false, status, std::move(installation_));
}
