/*
 * Helpers over download records: which states are final, the dictionary form of a record, and the
 * cap on how many records are kept.
 */
#include "browser/download_record.h"

#include <algorithm>

bool IsFinishedDownload(const DownloadRecord& record) {
  return record.state == "completed" || record.state == "cancelled" ||
         record.state == "interrupted";
}

CefRefPtr<CefDictionaryValue> DownloadRecordToValue(const DownloadRecord& record) {
  CefRefPtr<CefDictionaryValue> value = CefDictionaryValue::Create();
  value->SetString("id", record.id);
  value->SetString("fileName", record.fileName);
  value->SetString("path", record.path);
  value->SetString("state", record.state);
  value->SetBool("paused", record.paused);
  // Byte counts become doubles, which hold them exactly up to 2^53.
  value->SetDouble("receivedBytes", static_cast<double>(record.receivedBytes));
  value->SetDouble("totalBytes", static_cast<double>(record.totalBytes));
  return value;
}

// Removes at most one record per call: the first finished one in key order; if none is finished,
// the map stays over the limit.
void TrimDownloadRecords(DownloadMap& downloads) {
  if (downloads.size() <= kMaxDownloadRecords) return;
  const auto oldest_finished =
      std::find_if(downloads.begin(), downloads.end(),
                   [](const auto& entry) { return IsFinishedDownload(entry.second); });
  if (oldest_finished != downloads.end()) downloads.erase(oldest_finished);
}
