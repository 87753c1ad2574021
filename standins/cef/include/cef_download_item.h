#ifndef CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_

#include <cstdint>

#include "include/cef_base.h"

// Why a download stopped before completing.
typedef enum {
  CEF_DOWNLOAD_INTERRUPT_REASON_NONE = 0,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_FAILED = 1,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_ACCESS_DENIED = 2,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_NO_SPACE = 3,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_NAME_TOO_LONG = 5,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_TOO_LARGE = 6,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_VIRUS_INFECTED = 7,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_TRANSIENT_ERROR = 10,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_BLOCKED = 11,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_SECURITY_CHECK_FAILED = 12,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_TOO_SHORT = 13,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_HASH_MISMATCH = 14,
  CEF_DOWNLOAD_INTERRUPT_REASON_FILE_SAME_AS_SOURCE = 15,
  CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_FAILED = 20,
  CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_TIMEOUT = 21,
  CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_DISCONNECTED = 22,
  CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_SERVER_DOWN = 23,
  CEF_DOWNLOAD_INTERRUPT_REASON_NETWORK_INVALID_REQUEST = 24,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_FAILED = 30,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_NO_RANGE = 31,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_BAD_CONTENT = 33,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_UNAUTHORIZED = 34,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_CERT_PROBLEM = 35,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_FORBIDDEN = 36,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_UNREACHABLE = 37,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_CONTENT_LENGTH_MISMATCH = 38,
  CEF_DOWNLOAD_INTERRUPT_REASON_SERVER_CROSS_ORIGIN_REDIRECT = 39,
  CEF_DOWNLOAD_INTERRUPT_REASON_USER_CANCELED = 40,
  CEF_DOWNLOAD_INTERRUPT_REASON_USER_SHUTDOWN = 41,
  CEF_DOWNLOAD_INTERRUPT_REASON_CRASH = 50,
} cef_download_interrupt_reason_t;

// One download as the download handler sees it. The object is valid only
// during the handler call that receives it: afterwards IsValid() is false
// and every getter gives its empty value.
class CefDownloadItem : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  // Running, paused included.
  virtual bool IsInProgress() = 0;
  virtual bool IsComplete() = 0;
  virtual bool IsCanceled() = 0;
  // Stopped by an error; may be resumed.
  virtual bool IsInterrupted() = 0;
  virtual bool IsPaused() = 0;
  virtual cef_download_interrupt_reason_t GetInterruptReason() = 0;
  // Bytes per second.
  virtual int64_t GetCurrentSpeed() = 0;
  // -1 while the total size is unknown.
  virtual int GetPercentComplete() = 0;
  // 0 or less while unknown.
  virtual int64_t GetTotalBytes() = 0;
  virtual int64_t GetReceivedBytes() = 0;
  virtual CefBaseTime GetStartTime() = 0;
  virtual CefBaseTime GetEndTime() = 0;
  // Where the file is written; empty until its target is chosen.
  virtual CefString GetFullPath() = 0;
  virtual uint32_t GetId() = 0;
  virtual CefString GetURL() = 0;
  virtual CefString GetOriginalUrl() = 0;
  virtual CefString GetSuggestedFileName() = 0;
  virtual CefString GetContentDisposition() = 0;
  virtual CefString GetMimeType() = 0;
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_ITEM_H_
