/*
 * Simulates downloads for tests, keeping each record in a static map keyed by an increasing id.
 * StartDownload asks the client's download handler CanDownload and then OnBeforeDownload. The
 * before-download callback sets the target and moves the download from pending to in progress.
 * UpdateDownload then lets the test drive progress and final states. State changes go through
 * Enter, which sets the interrupt reason, clears the pause flag and stamps the end time. Changes
 * made through callbacks post an OnDownloadUpdated to the UI thread, while UpdateDownload reports
 * at once. Callbacks hold only the id, so once ForgetDownloads clears the map they find nothing
 * and do nothing.
 */
#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "include/cef_client.h"
#include "include/cef_path_util.h"
#include "include/test/cef_test_handlers.h"
#include "include/wrapper/cef_closure_task.h"
#include "src/download_item_impl.h"
#include "src/test_handlers_state.h"

namespace {

using cef_internal::DownloadItemData;
using cef_internal::DownloadItemImpl;
using cef_test::DownloadState;
using cef_test::SimulatedDownload;

// The record the test reads, plus the fields that only the item data handed to handlers needs.
struct Download {
  SimulatedDownload record;
  CefRefPtr<CefBrowser> browser;
  cef_download_interrupt_reason_t interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_NONE;
  CefBaseTime start_time;
  CefBaseTime end_time;
};

std::map<uint32_t, Download>& Downloads() {
  static std::map<uint32_t, Download> downloads;
  return downloads;
}

Download* Find(uint32_t id) {
  const auto it = Downloads().find(id);
  return it == Downloads().end() ? nullptr : &it->second;
}

// Complete and canceled are final. Interrupted is not, because Resume can restart it.
bool HasEnded(DownloadState state) {
  return state == DownloadState::kComplete || state == DownloadState::kCanceled;
}

CefRefPtr<CefDownloadHandler> DownloadHandlerOf(const CefRefPtr<CefBrowser>& browser) {
  CefRefPtr<CefClient> client = cef_internal::ClientOf(browser);
  return client ? client->GetDownloadHandler() : nullptr;
}

// The braced list follows DownloadItemData's field order, so reordering either side mixes up the
// fields.
DownloadItemData DataOf(const Download& download) {
  const SimulatedDownload& record = download.record;
  return {record.id,          record.url,          record.suggested_name,     record.full_path,
          record.state,       record.paused,       download.interrupt_reason, record.received_bytes,
          record.total_bytes, download.start_time, download.end_time};
}

// Moves |download| to |state|, with what comes with it.
void Enter(Download& download, DownloadState state) {
  // Worked cases: Enter(kInterrupted) gives paused false, reason NETWORK_FAILED and the end time
  // unchanged. Enter(kComplete) gives reason NONE and stamps the end time.
  download.record.state = state;
  download.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_NONE;
  // In progress keeps the current pause flag; every other state clears it.
  if (state == DownloadState::kInProgress) return;
  download.record.paused = false;
  if (state == DownloadState::kCanceled) {
    download.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED;
  } else if (state == DownloadState::kInterrupted) {
    download.interrupt_reason = CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED;
  }
  if (HasEnded(state)) download.end_time = CefBaseTime::Now();
}

// OnDownloadUpdated with the download as it is now.
void ReportUpdate(uint32_t id);

// Posted rather than called, so the handler hears of the change after the callback call returns,
// from the UI thread's task queue.
void PostUpdate(uint32_t id) { CefPostTask(TID_UI, base::BindOnce(&ReportUpdate, id)); }

// Controls one download through every update's callback. A call that finds
// the download ended, or that would change nothing, is counted and ignored.
class DownloadItemCallbackImpl : public CefDownloadItemCallback {
 public:
  explicit DownloadItemCallbackImpl(uint32_t id) : id_(id) {}

  void Cancel() override {
    Download* download = Find(id_);
    if (!download) return;
    ++download->record.cancel_calls;
    const DownloadState state = download->record.state;
    // Cancel applies to a running download, paused or not, or to an interrupted one; a pending or
    // ended download only counts an ignored call.
    Apply(*download, state == DownloadState::kInProgress || state == DownloadState::kInterrupted,
          [](Download& d) { Enter(d, DownloadState::kCanceled); });
  }
  void Pause() override {
    Download* download = Find(id_);
    if (!download) return;
    ++download->record.pause_calls;
    // A second Pause while already paused is counted as ignored and posts no update.
    Apply(*download,
          download->record.state == DownloadState::kInProgress && !download->record.paused,
          [](Download& d) { d.record.paused = true; });
  }
  // Also resumes an interrupted download.
  void Resume() override {
    Download* download = Find(id_);
    if (!download) return;
    ++download->record.resume_calls;
    const SimulatedDownload& record = download->record;
    // Resume applies to a paused running download or an interrupted one. Entering in progress also
    // clears the interrupt reason.
    const bool paused_run = record.state == DownloadState::kInProgress && record.paused;
    Apply(*download, paused_run || record.state == DownloadState::kInterrupted, [](Download& d) {
      d.record.paused = false;
      Enter(d, DownloadState::kInProgress);
    });
  }

 private:
  template <typename Change>
  void Apply(Download& download, bool applies, Change change) {
    // Every call is counted by its own counter first; this adds ignored_calls for a call that does
    // not apply, and posts no update.
    if (!applies) {
      ++download.record.ignored_calls;
      return;
    }
    change(download);
    PostUpdate(id_);
  }

  const uint32_t id_;
  IMPLEMENT_REFCOUNTING(DownloadItemCallbackImpl);
};

void ReportUpdate(uint32_t id) {
  Download* download = Find(id);
  // With the download gone or no handler, nothing is reported and the update count is unchanged.
  if (!download) return;
  CefRefPtr<CefDownloadHandler> handler = DownloadHandlerOf(download->browser);
  if (!handler) return;
  ++download->record.updates;
  CefRefPtr<CefBrowser> browser = download->browser;
  // Each report builds a fresh item and a fresh callback for the same id.
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(DataOf(*download));
  handler->OnDownloadUpdated(browser, item, new DownloadItemCallbackImpl(id));
  item->Detach();
}

// A download that got no target is canceled, and that is reported.
void CancelPending(uint32_t id) {
  Download* download = Find(id);
  // Acts only while pending, so a release after a Continue, or after the download ended, changes
  // nothing.
  if (!download || download->record.state != DownloadState::kPending) return;
  Enter(*download, DownloadState::kCanceled);
  PostUpdate(id);
}

// Chooses the target of a new download, once. Released without an answer,
// it cancels the download.
class BeforeDownloadCallbackImpl : public CefBeforeDownloadCallback {
 public:
  explicit BeforeDownloadCallbackImpl(uint32_t id) : id_(id) {}
  // Releasing the last reference without an accepted Continue cancels a pending download and posts
  // the update.
  ~BeforeDownloadCallbackImpl() override { CancelPending(id_); }

  void Continue(const CefString& download_path, bool show_dialog) override {
    Download* download = Find(id_);
    if (!download) return;
    SimulatedDownload& record = download->record;
    // A second Continue, or a Continue after the download left pending, is counted and ignored.
    if (record.continued || record.state != DownloadState::kPending) {
      ++record.ignored_calls;
      return;
    }
    record.continued = true;
    record.target_path = download_path.ToString();
    record.show_dialog = show_dialog;
    // An empty path falls back to the temp folder plus the suggested name, for example "a.zip" in
    // the temp folder. If the temp folder cannot be read, the bare name is used.
    record.full_path =
        download_path.empty() ? TempPathFor(record.suggested_name) : record.target_path;
    Enter(*download, DownloadState::kInProgress);
    PostUpdate(id_);
  }

 private:
  static std::string TempPathFor(const std::string& name) {
    CefString folder;
    return CefGetPath(PK_DIR_TEMP, folder) ? folder.ToString() + "\\" + name : name;
  }

  const uint32_t id_;
  IMPLEMENT_REFCOUNTING(BeforeDownloadCallbackImpl);
};

}  // namespace

namespace cef_internal {

void ForgetDownloads() { Downloads().clear(); }

}  // namespace cef_internal

namespace cef_test {

uint32_t StartDownload(CefRefPtr<CefBrowser> browser, const std::string& url,
                       const std::string& suggested_name, int64_t total_bytes) {
  // 0 means no download; ids start at 1, so 0 never names one.
  if (!cef_internal::ClientOf(browser)) return 0;
  static uint32_t last_id = 0;
  const uint32_t id = ++last_id;
  // operator[] creates the entry under the new id.
  Download& download = Downloads()[id];
  download.browser = browser;
  download.start_time = CefBaseTime::Now();
  download.record.id = id;
  download.record.url = url;
  download.record.suggested_name = suggested_name;
  download.record.total_bytes = total_bytes;
  download.record.can_download = true;

  CefRefPtr<CefDownloadHandler> handler = DownloadHandlerOf(browser);
  // A refused download is canceled without OnBeforeDownload and without any update.
  if (handler && !handler->CanDownload(browser, url, "GET")) {
    download.record.can_download = false;
    Enter(download, DownloadState::kCanceled);
    return id;
  }
  // Without a handler the download is canceled and nothing is reported.
  if (!handler) {
    Enter(download, DownloadState::kCanceled);
    return id;
  }
  CefRefPtr<DownloadItemImpl> item = new DownloadItemImpl(DataOf(download));
  const bool taken =
      handler->OnBeforeDownload(browser, item, suggested_name, new BeforeDownloadCallbackImpl(id));
  item->Detach();
  // Looked up again because the map may have been cleared while the handler ran.
  Download* after = Find(id);
  if (!after) return id;
  after->record.taken = taken;
  if (!taken && after->record.state == DownloadState::kInProgress) {
    // Left to the runtime, which cancels it whatever the callback was told.
    Enter(*after, DownloadState::kCanceled);
  } else if (!taken) {
    // Not taken and never continued: CancelPending cancels it and posts the update.
    CancelPending(id);
  }
  return id;
}

bool UpdateDownload(uint32_t id, int64_t received_bytes, DownloadState state) {
  Download* download = Find(id);
  // Pending is not a state the test may drive to, and negative byte counts are refused.
  if (!download || state == DownloadState::kPending || received_bytes < 0) return false;
  const DownloadState current = download->record.state;
  // Only a running or interrupted download can be driven. Entering the same state with more bytes
  // acts as a progress report.
  if (current == DownloadState::kPending || HasEnded(current)) return false;
  download->record.received_bytes = received_bytes;
  Enter(*download, state);
  // Reported synchronously, unlike callback changes.
  ReportUpdate(id);
  return true;
}

// A copy, so later changes do not reach the caller's record.
std::optional<SimulatedDownload> GetDownload(uint32_t id) {
  const Download* download = Find(id);
  if (!download) return std::nullopt;
  return download->record;
}

}  // namespace cef_test
