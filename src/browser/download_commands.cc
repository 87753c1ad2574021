// What the interface page does with downloads: list, start, pause, resume,
// cancel, open, show in folder, retry, and open the download folder.

#include <filesystem>
#include <system_error>

#include "browser/download_names.h"

#include "browser/tavrin_handler.h"
#include "common/folders.h"
#include "common/string_util.h"
#include "common/url_util.h"

// Builds a new list on every call, with one dictionary per record in map order, each appended at
// the current size so the indices run 0, 1, 2 and so on.
CefRefPtr<CefListValue> TavrinHandler::ListDownloads() const {
  CefRefPtr<CefListValue> list = CefListValue::Create();
  for (const auto& [id, record] : downloads) {
    list->SetDictionary(list->GetSize(), DownloadRecordToValue(record));
  }
  return list;
}

// Success only means the runtime was asked to start the download; non-HTTP URLs and tabs without a
// browser give false.
bool TavrinHandler::StartDownloadInTab(const std::string& tab_id, const std::string& url) {
  if (!IsHttpUrl(url)) return false;
  CefRefPtr<CefBrowser> browser = BrowserOfTab(tab_id);
  if (!browser) return false;
  browser->GetHost()->StartDownload(url);
  return true;
}

// Searches linearly on each record's own id field, not on the map key; an empty id matches
// nothing.
DownloadRecord* TavrinHandler::FindDownload(const std::string& id) {
  if (id.empty()) return nullptr;
  for (auto& [key, record] : downloads) {
    if (record.id == id) return &record;
  }
  return nullptr;
}

bool TavrinHandler::RunDownloadCommand(const std::string& id, const std::string& command) {
  DownloadRecord* record = FindDownload(id);
  if (!record) return false;
  // Pause, resume and cancel all need a live callback and the "progressing" state; the paused flag
  // is kept in the record by these commands.
  const bool running = record->callback && record->state == "progressing";

  if (command == "pause") {
    // A second pause, or a resume of a download that is not paused, returns false without calling
    // the runtime.
    if (!running || record->paused) return false;
    record->callback->Pause();
    record->paused = true;
    NotifyDownloadChanged(*record);
    return true;
  }
  if (command == "resume") {
    if (!running || !record->paused) return false;
    record->callback->Resume();
    record->paused = false;
    NotifyDownloadChanged(*record);
    return true;
  }
  if (command == "cancel") {
    // The runtime's next update reports the cancellation.
    if (!running) return false;
    // Unlike pause and resume, this leaves the record's state alone and sends no notification.
    record->callback->Cancel();
    return true;
  }
  if (command == "open") {
    const std::wstring path = Utf8ToWide(record->path);
    // A path that cannot be checked is not opened.
    if (record->state != "completed" || path.empty() || probePath(path) != PathPresence::kPresent) {
      return false;
    }
    return shellOpen(path, L"");
  }
  if (command == "show-in-folder") {
    if (record->path.empty()) return false;
    // Explorer opens the containing folder with the file selected; the file's existence is not
    // checked first.
    return shellOpen(L"explorer.exe", L"/select," + QuoteShellParameter(Utf8ToWide(record->path)));
  }
  if (command == "retry") {
    // A new download in the active tab; the record stays as it is.
    if (!IsHttpUrl(record->url)) return false;
    // A retry goes to the active tab, whichever tab started the original download.
    CefRefPtr<CefBrowser> browser = BrowserOfTab(activeTabId);
    if (!browser) return false;
    browser->GetHost()->StartDownload(record->url);
    return true;
  }
  return false;
}

bool TavrinHandler::OpenDownloadsFolder() {
  const std::filesystem::path folder = GetDownloadDirectory();
  std::error_code ignored;
  // A failed creation is ignored, and shellOpen is still tried; its result is the return value.
  std::filesystem::create_directories(folder, ignored);
  return shellOpen(folder.wstring(), L"");
}

void TavrinHandler::OpenDownloadsFolderFromPopover() {
  // Unlike OpenDownloadsFolder, this neither creates the folder nor reports whether the open
  // worked.
  shellOpen(L"explorer.exe", QuoteShellParameter(GetDownloadDirectory().wstring()));
}
