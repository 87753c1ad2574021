// The download handler: downloads of tabs, saved without a dialog under a
// unique name in the download folder, one record each.

#include <filesystem>
#include <string>
#include <system_error>

#include "browser/download_names.h"
#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "common/string_util.h"

namespace {

// The checks run in this order, so a download reporting complete is "completed" even if another
// flag is also set, and anything unfinished is "progressing"; "started" comes only from
// OnBeforeDownload.
std::string DownloadStateOf(CefDownloadItem& item) {
  if (item.IsComplete()) return "completed";
  if (item.IsCanceled()) return "cancelled";
  if (item.IsInterrupted()) return "interrupted";
  return "progressing";
}

}  // namespace

bool TavrinHandler::OnBeforeDownload(CefRefPtr<CefBrowser> browser,
                                     CefRefPtr<CefDownloadItem> download_item,
                                     const CefString& suggested_name,
                                     CefRefPtr<CefBeforeDownloadCallback> callback) {
  // The interface page, the popovers and DevTools download nothing; the
  // runtime cancels what is not taken.
  if (!download_item || !download_item->IsValid() || !callback ||
      TabIdForBrowser(browser).empty()) {
    return false;
  }
  const uint32_t id = download_item->GetId();
  const std::filesystem::path name = DownloadFileName(suggested_name);

  const std::filesystem::path folder = GetDownloadDirectory();
  std::error_code ignored;  // the runtime reports a folder it cannot write to
  std::filesystem::create_directories(folder, ignored);

  // A candidate counts as taken when a kept record already uses it or probePath finds something
  // there. That way two downloads started before either file is written still get different names.
  const std::optional<std::filesystem::path> path =
      ChooseUniqueDownloadPath(folder, name, [this](const std::filesystem::path& candidate) {
        return IsDownloadPathTaken(candidate, downloads, probePath);
      });
  // With no free name the download is refused before any record or event exists.
  if (!path) return false;

  DownloadRecord record;
  record.id = std::to_string(id);
  record.fileName = WideToUtf8(name.wstring());
  record.path = WideToUtf8(path->wstring());
  record.url = download_item->GetURL().ToString();
  record.state = "started";
  record.totalBytes = download_item->GetTotalBytes();
  // The record is stored and announced before Continue, so the path it reserves is seen by the
  // next download's name check.
  DownloadRecord& stored = downloads[id] = std::move(record);
  NotifyDownloadChanged(stored);

  callback->Continue(path->wstring(), /*show_dialog=*/false);
  return true;
}

void TavrinHandler::OnDownloadUpdated(CefRefPtr<CefBrowser> /*browser*/,
                                      CefRefPtr<CefDownloadItem> download_item,
                                      CefRefPtr<CefDownloadItemCallback> callback) {
  if (!download_item || !download_item->IsValid()) return;
  const uint32_t id = download_item->GetId();
  // operator[] also makes a record for a download this handler never took, such as a refused one
  // the runtime cancels, so the fields below fill in only what is still empty.
  DownloadRecord& record = downloads[id];
  record.id = std::to_string(id);
  if (record.fileName.empty()) record.fileName = download_item->GetSuggestedFileName().ToString();
  if (record.path.empty()) record.path = download_item->GetFullPath().ToString();
  if (record.url.empty()) record.url = download_item->GetURL().ToString();
  record.receivedBytes = download_item->GetReceivedBytes();
  record.totalBytes = download_item->GetTotalBytes();
  record.paused = download_item->IsPaused();
  // The callback is refreshed on every update. A finished download's callback is dropped and its
  // paused flag cleared, and an interrupted one that reports progress again brings a new callback.
  record.callback = callback;
  record.state = DownloadStateOf(*download_item);
  if (IsFinishedDownload(record)) {
    record.callback = nullptr;
    record.paused = false;
  }
  NotifyDownloadChanged(record);
  // Trimming runs only here, after the update is announced, so a new download can stand one over
  // the cap until its first update.
  TrimDownloadRecords(downloads);
}
