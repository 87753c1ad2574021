#ifndef TAVRIN_BROWSER_DOWNLOAD_RECORD_H_
#define TAVRIN_BROWSER_DOWNLOAD_RECORD_H_

#include <cstdint>
#include <string>

#include "include/cef_download_handler.h"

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
  // Pauses, resumes or cancels the download while it runs.
  CefRefPtr<CefDownloadItemCallback> callback;
};

#endif  // TAVRIN_BROWSER_DOWNLOAD_RECORD_H_
