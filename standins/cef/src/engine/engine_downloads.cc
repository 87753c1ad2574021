/*
 * Carries each engine download from Browser.downloadWillBegin to a reported end. OnWillBegin gives
 * it a runtime id, finds its browser and asks that browser's download handler, whose
 * BeforeDownloadCallback names a target path. The engine's "completed" progress and the handler's
 * Continue may come in either order, so Finish moves the file only once both the written and
 * continued flags are set. Each change of state is reported on a later UI task through PostUpdate
 * and ReportUpdate, and the entry is erased once its end has been reported. Callbacks and posted
 * tasks hold a weak_ptr to alive_, so none of them reach this object after it is destroyed.
 */
#include "src/engine/engine_downloads.h"

#include <windows.h>

#include <filesystem>
#include <optional>
#include <utility>

#include "include/cef_client.h"
#include "include/cef_path_util.h"
#include "include/wrapper/cef_closure_task.h"
#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"

namespace engine {

namespace {

using cef_internal::DownloadItemImpl;
using cef_test::DownloadState;

// Null when there is no browser, or when its client has no download handler.
CefRefPtr<CefDownloadHandler> DownloadHandlerOf(const CefRefPtr<CefBrowser>& browser) {
  CefRefPtr<CefClient> client = browser ? browser->GetHost()->GetClient() : nullptr;
  return client ? client->GetDownloadHandler() : nullptr;
}

// Complete, canceled and interrupted are final; pending and in-progress are not.
bool HasEnded(DownloadState state) {
  return state == DownloadState::kComplete || state == DownloadState::kCanceled ||
         state == DownloadState::kInterrupted;
}

// Chooses a download's target, once; released without an answer, it
// cancels the download.
class BeforeDownloadCallback : public CefBeforeDownloadCallback {
 public:
  BeforeDownloadCallback(std::weak_ptr<bool> alive, EngineDownloads* downloads, uint32_t id)
      : alive_(std::move(alive)), downloads_(downloads), id_(id) {}
  // A handler that drops the callback without calling Continue cancels the download, unless the
  // downloads object is already gone.
  ~BeforeDownloadCallback() override {
    if (!answered_ && alive_.lock()) downloads_->Cancel(id_, /*by_engine=*/false);
  }

  // Only the first answer counts; show_dialog is ignored.
  void Continue(const CefString& download_path, bool /*show_dialog*/) override {
    if (answered_ || !alive_.lock()) return;
    answered_ = true;
    downloads_->Continue(id_, download_path.ToString());
  }

 private:
  const std::weak_ptr<bool> alive_;
  EngineDownloads* const downloads_;
  const uint32_t id_;
  bool answered_ = false;
  IMPLEMENT_REFCOUNTING(BeforeDownloadCallback);
};

// Controls a running download.
class DownloadItemCallback : public CefDownloadItemCallback {
 public:
  DownloadItemCallback(std::weak_ptr<bool> alive, EngineDownloads* downloads, uint32_t id)
      : alive_(std::move(alive)), downloads_(downloads), id_(id) {}

  // Each call goes through only while EngineDownloads lives; an id already erased makes Find
  // return null, and nothing happens.
  void Cancel() override {
    if (alive_.lock()) downloads_->Cancel(id_, /*by_engine=*/false);
  }
  void Pause() override {
    if (alive_.lock()) downloads_->Pause(id_);
  }
  void Resume() override {
    if (alive_.lock()) downloads_->Resume(id_);
  }

 private:
  const std::weak_ptr<bool> alive_;
  EngineDownloads* const downloads_;
  const uint32_t id_;
  IMPLEMENT_REFCOUNTING(DownloadItemCallback);
};

}  // namespace

EngineDownloads::EngineDownloads(Engine& engine, std::wstring folder)
    : engine_(engine), folder_(std::move(folder)) {}

// Whatever the engine left in its write folder goes with it; errors are ignored.
EngineDownloads::~EngineDownloads() {
  std::error_code ignored;
  std::filesystem::remove_all(folder_, ignored);
}

EngineDownloads::Download* EngineDownloads::Find(uint32_t id) {
  const auto found = downloads_.find(id);
  return found == downloads_.end() ? nullptr : &found->second;
}

void EngineDownloads::OnWillBegin(CefRefPtr<CefDictionaryValue> params) {
  const std::string guid = params->GetString("guid").ToString();
  const std::string frame_id = params->GetString("frameId").ToString();
  // A non-zero restarts is a resumed download's new fetch and holds that download's id, so no new
  // entry is made.
  const std::optional<DownloadStarter::Begun> begun = starter_.Take(frame_id);
  if (begun && begun->restarts != 0) {
    OnRestarted(begun->restarts, guid);
    return;
  }
  // Ids count up from 1 and are shared by every instance, since the counter is static.
  static uint32_t last_id = 0;
  const uint32_t id = ++last_id;
  Download& download = downloads_[id];
  download.guid = guid;
  if (begun) download.browser = begun->browser;
  // A download a page started on its own gets no browser from the starter; the page holding the
  // frame gives one.
  if (!download.browser) {
    if (std::shared_ptr<EnginePage> page = engine_.PageOfFrame(frame_id)) {
      download.browser = page->browser();
    }
  }
  download.data.id = id;
  download.data.url = engine_.files().FromEngine(params->GetString("url").ToString());
  download.data.suggested_name = params->GetString("suggestedFilename").ToString();
  download.data.start_time = CefBaseTime::Now();

  CefRefPtr<CefDownloadHandler> handler = DownloadHandlerOf(download.browser);
  // Erasing right after Cancel means the update it posts finds no entry, so the handler hears
  // nothing; the engine is still told to drop the guid.
  if (!handler || !handler->CanDownload(download.browser, download.data.url, "GET")) {
    // Refused before it existed: no item, nothing to report.
    Cancel(id, /*by_engine=*/false);
    downloads_.erase(id);
    return;
  }
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(download.data);
  CefRefPtr<CefBeforeDownloadCallback> callback = new BeforeDownloadCallback(alive_, this, id);
  const bool taken =
      handler->OnBeforeDownload(download.browser, item, download.data.suggested_name, callback);
  item->Detach();
  // Left to the runtime, which cancels it whatever the callback was told.
  if (!taken) Cancel(id, /*by_engine=*/false);
}

void EngineDownloads::OnProgress(CefRefPtr<CefDictionaryValue> params) {
  const std::string guid = params->GetString("guid").ToString();
  for (auto& [id, download] : downloads_) {
    // A paused download has cleared its guid, so late progress from its cancelled fetch matches no
    // entry.
    if (download.guid != guid || HasEnded(download.data.state)) continue;
    download.data.received_bytes = static_cast<int64_t>(params->GetDouble("receivedBytes"));
    download.data.total_bytes = static_cast<int64_t>(params->GetDouble("totalBytes"));
    const std::string state = params->GetString("state").ToString();
    if (state == "canceled") {
      Cancel(id, /*by_engine=*/true);
    } else if (state == "completed") {
      // Completed before Continue: Continue finishes it once a target is named.
      download.written = true;
      if (download.continued) Finish(download);
    } else if (download.continued) {
      // Progress is reported only after Continue, since before that the handler has not taken the
      // download.
      ReportUpdate(id);
    }
    return;
  }
}

void EngineDownloads::OnEngineGone() {
  for (auto& [id, download] : downloads_) {
    if (HasEnded(download.data.state)) continue;
    download.data.state = DownloadState::kInterrupted;
    download.data.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_CRASH;
    download.data.end_time = CefBaseTime::Now();
    PostUpdate(id);
  }
}

void EngineDownloads::Continue(uint32_t id, const std::string& path) {
  Download* download = Find(id);
  // Only a pending download can be continued; a second answer, or one after a cancel, is ignored.
  if (!download || download->data.state != DownloadState::kPending) return;
  download->continued = true;
  download->data.full_path = path;
  // An empty path falls back to the temp folder and the suggested name, e.g. "C:\Temp" and "a.pdf"
  // give "C:\Temp\a.pdf".
  if (path.empty()) {
    CefString temp;
    if (CefGetPath(PK_DIR_TEMP, temp)) {
      download->data.full_path = temp.ToString() + "\\" + download->data.suggested_name;
    }
  }
  download->data.state = DownloadState::kInProgress;
  // The engine already finished writing, so the file is moved now.
  if (download->written) {
    Finish(*download);
    return;
  }
  PostUpdate(id);
}

void EngineDownloads::Finish(Download& download) {
  // The engine's file is named by the download's guid inside folder_.
  const std::filesystem::path written =
      std::filesystem::path(folder_) / CefString(download.guid).ToWString();
  const std::wstring target = CefString(download.data.full_path).ToWString();
  download.data.end_time = CefBaseTime::Now();
  // COPY_ALLOWED lets the target sit on another volume; an existing target file is replaced.
  if (MoveFileExW(written.c_str(), target.c_str(),
                  MOVEFILE_REPLACE_EXISTING | MOVEFILE_COPY_ALLOWED)) {
    download.data.state = DownloadState::kComplete;
    // Both counts take the larger one, so a complete item reports itself full: received 900 with
    // total 0 gives both 900.
    download.data.received_bytes = download.data.total_bytes =
        std::max(download.data.received_bytes, download.data.total_bytes);
  } else {
    download.data.state = DownloadState::kInterrupted;
    download.data.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_FILE_FAILED;
  }
  PostUpdate(download.data.id);
}

void EngineDownloads::Cancel(uint32_t id, bool by_engine) {
  Download* download = Find(id);
  if (!download || HasEnded(download->data.state)) return;
  // by_engine means the engine already cancelled it; an empty guid (paused or restarting) has
  // nothing to cancel there.
  if (!by_engine && !download->guid.empty()) CancelInEngine(download->guid);
  download->data.state = DownloadState::kCanceled;
  download->data.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED;
  download->data.end_time = CefBaseTime::Now();
  PostUpdate(id);
}

void EngineDownloads::Pause(uint32_t id) {
  Download* download = Find(id);
  // Only a running, unpaused download can be paused.
  if (!download || download->data.state != DownloadState::kInProgress || download->data.paused) {
    return;
  }
  // The engine drops what it wrote; resuming fetches the file again.
  if (!download->guid.empty()) CancelInEngine(download->guid);
  // With the guid cleared, later progress events of the cancelled fetch match nothing.
  download->guid.clear();
  download->data.paused = true;
  PostUpdate(id);
}

void EngineDownloads::Resume(uint32_t id) {
  Download* download = Find(id);
  if (!download || download->data.state != DownloadState::kInProgress || !download->data.paused) {
    return;
  }
  download->data.paused = false;
  // The new fetch starts from the file's first byte.
  download->data.received_bytes = 0;
  // Resumed before a restart it paused had begun, that restart goes on.
  if (!download->restarting) {
    // The flag keeps a second Resume from asking the starter again while one restart is
    // outstanding.
    download->restarting = true;
    starter_.Start(download->browser, download->data.url, id);
  }
  PostUpdate(id);
}

// A restart that lands after the download was cancelled, ended or paused again is dropped in the
// engine; restarting is cleared either way.
void EngineDownloads::OnRestarted(uint32_t id, const std::string& guid) {
  Download* download = Find(id);
  if (download) download->restarting = false;
  if (!download || download->data.state != DownloadState::kInProgress || download->data.paused) {
    CancelInEngine(guid);
    return;
  }
  download->guid = guid;
}

// Called by the starter when the new fetch cannot begin; a download not running or paused
// meanwhile is left as it is.
void EngineDownloads::OnRestartFailed(uint32_t id) {
  Download* download = Find(id);
  if (!download) return;
  download->restarting = false;
  if (download->data.state != DownloadState::kInProgress || download->data.paused) return;
  download->data.state = DownloadState::kInterrupted;
  download->data.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED;
  download->data.end_time = CefBaseTime::Now();
  PostUpdate(id);
}

void EngineDownloads::CancelInEngine(const std::string& guid) {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("guid", guid);
  params->SetString("browserContextId", engine_.browser_context());
  engine_.Send("Browser.cancelDownload", params);
}

// The report runs on a later task, so the handler's callbacks never reenter the caller's stack,
// and it is skipped if this object has gone.
void EngineDownloads::PostUpdate(uint32_t id) {
  std::weak_ptr<bool> alive = alive_;
  CefPostTask(TID_UI,
              base::BindOnce(
                  [](std::weak_ptr<bool> still, EngineDownloads* downloads, uint32_t which) {
                    if (still.lock()) downloads->ReportUpdate(which);
                  },
                  alive, this, id));
}

void EngineDownloads::ReportUpdate(uint32_t id) {
  Download* download = Find(id);
  if (!download) return;
  // A snapshot: the handler may change the download through its callback during OnDownloadUpdated,
  // and only the reported state decides erasure.
  const cef_internal::DownloadItemData reported = download->data;
  CefRefPtr<CefBrowser> browser = download->browser;
  if (CefRefPtr<CefDownloadHandler> handler = DownloadHandlerOf(browser)) {
    CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(reported);
    handler->OnDownloadUpdated(browser, item, new DownloadItemCallback(alive_, this, id));
    item->Detach();
  }
  // A download is forgotten once its end has been reported; a change the
  // handler made meanwhile has its own report coming.
  if (HasEnded(reported.state)) downloads_.erase(id);
}

}  // namespace engine
