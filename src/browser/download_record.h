#ifndef TAVRIN_BROWSER_DOWNLOAD_RECORD_H_
#define TAVRIN_BROWSER_DOWNLOAD_RECORD_H_

#include <cstdint>
#include <map>
#include <string>

#include "include/cef_download_handler.h"
#include "include/cef_values.h"

// One download, kept in the client's map by the runtime's download id.
struct DownloadRecord {
  std::string id;  // the download id in decimal
  std::string fileName;
  std::string path;  // full path
  std::string url;
  // "started", "progressing", "completed", "cancelled" or "interrupted".
  std::string state;
  int64_t receivedBytes = 0;
  int64_t totalBytes = 0;
  bool paused = false;
  // Pauses, resumes or cancels the download while it runs; empty before its
  // first update and once it has finished.
  CefRefPtr<CefDownloadItemCallback> callback;
};

// Downloads by id, ascending: the order of the list and of removal.
using DownloadMap = std::map<uint32_t, DownloadRecord>;

// Records kept before finished ones are dropped.
inline constexpr size_t kMaxDownloadRecords = 200;

// Completed, cancelled or interrupted.
bool IsFinishedDownload(const DownloadRecord& record);

// The record as the interface sees it: id, fileName, path, state, paused,
// receivedBytes and totalBytes (the byte counts as doubles).
CefRefPtr<CefDictionaryValue> DownloadRecordToValue(const DownloadRecord& record);

// While there are more than kMaxDownloadRecords records, each call erases
// the finished record with the lowest id, if any. Running downloads are
// never erased.
void TrimDownloadRecords(DownloadMap& downloads);

#endif  // TAVRIN_BROWSER_DOWNLOAD_RECORD_H_
