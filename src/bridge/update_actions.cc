// The interface page's update actions: the application version, the update
// check and the verified installer.

#include <windows.h>

#include <filesystem>
#include <memory>
#include <system_error>

#include "bridge/application_version_answer.h"
#include "browser/tavrin_handler.h"
#include "common/application_version.h"
#include "common/folders.h"
#include "common/json_util.h"
#include "common/version.h"
#include "include/base/cef_bind.h"
#include "include/cef_request_context.h"
#include "include/cef_task.h"
#include "include/cef_urlrequest.h"
#include "include/wrapper/cef_closure_task.h"
#include "services/installer_download_client.h"
#include "services/update_config.h"
#include "services/update_manifest_client.h"
#include "services/update_offer.h"

namespace {

// The sending browser's request context; null when it has none.
CefRefPtr<CefRequestContext> ContextOf(CefRefPtr<CefBrowser> browser) {
  CefRefPtr<CefBrowserHost> host = browser ? browser->GetHost() : nullptr;
  return host ? host->GetRequestContext() : nullptr;
}

// Creates the updates folder with its parents; false when there is none.
bool MakeUpdatesFolder(const std::filesystem::path& folder) {
  if (folder.empty()) return false;
  std::error_code error;
  std::filesystem::create_directories(folder, error);
  return !error;
}

CefRefPtr<CefRequest> UpdateRequest(const std::string& url) {
  CefRefPtr<CefRequest> request = CefRequest::Create();
  request->SetURL(url);
  request->SetMethod("GET");
  request->SetFlags(UR_FLAG_SKIP_CACHE);
  return request;
}

}  // namespace

void TavrinHandler::ActionGetApplicationVersion(const BridgeQuery& query) {
  ReplyJson(query.callback, ApplicationVersionAnswer(ReadApplicationVersion(), ReadUpdateConfig()));
}

void TavrinHandler::ActionCheckForUpdates(const BridgeQuery& query) {
  const std::string url = GetUpdateManifestUrl();
  const std::string current_version = ReadApplicationVersion();
  if (url.empty()) {
    ReplyJson(query.callback, UpdateCheckWithoutOffer(current_version, "not-configured"));
    return;
  }
  CefRefPtr<CefRequestContext> context = ContextOf(query.browser);
  if (!context) {
    ReplyFailure(query.callback, BridgeFailure::kUpdateCheckNotStarted);
    return;
  }
  // Only an offer this browser fetched itself may be installed later.
  auto remember = [](const UpdateOffer& offer) {
    if (TavrinHandler* handler = GetClientInstance()) handler->lastUpdateOffer = offer;
  };
  CefRefPtr<UpdateManifestClient> client =
      new UpdateManifestClient(query.callback, current_version, remember);
  CefRefPtr<CefURLRequest> request = CefURLRequest::Create(UpdateRequest(url), client, context);
  if (!request) {
    ReplyFailure(query.callback, BridgeFailure::kUpdateCheckNotStarted);
    return;
  }
  // A server that keeps the answer coming slowly would hold the check open
  // for as long as it likes: at the deadline the request is cancelled, and
  // the check answers as for any transfer that failed.
  CefPostDelayedTask(TID_UI,
                     base::BindOnce(
                         [](CefRefPtr<CefURLRequest> running) {
                           if (running->GetRequestStatus() == UR_IO_PENDING) running->Cancel();
                         },
                         request),
                     updateCheckDeadlineMs);
}

void TavrinHandler::ActionDownloadAndInstallUpdate(const BridgeQuery& query) {
  const CefRefPtr<CefDictionaryValue>& fields = query.request.fields;
  UpdateOffer wanted;
  wanted.version = GetDictString(fields, "version");
  wanted.installerUrl = GetDictString(fields, "installerUrl");
  wanted.sha256 = GetDictString(fields, "sha256");
  wanted.bytes = GetDictUInt64(fields, "bytes", 0);
  const std::string current_version = ReadApplicationVersion();
  const std::filesystem::path updates_dir = GetUpdatesDir();
  // A newer version, and the one the last manifest this browser fetched
  // offers: a page cannot make it install any other build the update host
  // serves.
  if (!IsValidInstaller(wanted.version, wanted.installerUrl, wanted.sha256, wanted.bytes) ||
      CompareVersions(wanted.version, current_version) <= 0 || !lastUpdateOffer ||
      !IsSameInstaller(*lastUpdateOffer, wanted) || !MakeUpdatesFolder(updates_dir)) {
    ReplyFailure(query.callback, BridgeFailure::kUpdateRequestInvalid);
    return;
  }
  if (!runningInstallation.expired()) {
    ReplyFailure(query.callback, BridgeFailure::kUpdateAlreadyInstalling);
    return;
  }

  wchar_t staging[MAX_PATH] = {};
  if (GetTempFileNameW(updates_dir.c_str(), L"TUP", 0, staging) == 0) {
    ReplyFailure(query.callback, BridgeFailure::kUpdateStagingNotStarted);
    return;
  }
  const std::wstring staging_path = staging;
  const std::wstring target_path = std::filesystem::path(staging_path).replace_extension(L".exe");
  DeleteFileW(target_path.c_str());

  CefRefPtr<CefRequestContext> context = ContextOf(query.browser);
  bool started = false;
  if (context) {
    InstallationToken installation = std::make_shared<int>(0);
    CefRefPtr<InstallerDownloadClient> client =
        new InstallerDownloadClient(query.callback, wanted.sha256, wanted.bytes, staging_path,
                                    target_path, shellOpen, installation);
    started = CefURLRequest::Create(UpdateRequest(wanted.installerUrl), client, context) != nullptr;
    if (started) runningInstallation = installation;
  }
  if (!started) {
    // The client, and with it its hold on the staging file, is gone.
    DeleteFileW(staging_path.c_str());
    ReplyFailure(query.callback, BridgeFailure::kUpdateDownloadNotStarted);
  }
}
