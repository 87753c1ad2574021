#ifndef CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
#define CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_

#include "include/cef_base.h"
#include "include/cef_browser.h"
#include "include/cef_download_item.h"

// Chooses where a new download goes. Answer once; releasing the callback
// without an answer cancels the download.
class CefBeforeDownloadCallback : public virtual CefBaseRefCounted {
 public:
  // |download_path| is the full path of the file, or empty for the suggested
  // name in the temporary folder; |show_dialog| asks the user first.
  virtual void Continue(const CefString& download_path, bool show_dialog) = 0;
};

// Controls a running download. The calls take effect on the UI thread
// after the current task, and each change is reported by a new
// OnDownloadUpdated.
class CefDownloadItemCallback : public virtual CefBaseRefCounted {
 public:
  virtual void Cancel() = 0;
  virtual void Pause() = 0;
  virtual void Resume() = 0;
};

// Downloads of a browser. UI thread.
class CefDownloadHandler : public virtual CefBaseRefCounted {
 public:
  // Before a download exists. False refuses it.
  virtual bool CanDownload(CefRefPtr<CefBrowser> /*browser*/, const CefString& /*url*/,
                           const CefString& /*request_method*/) {
    return true;
  }
  // A new download. True takes it: call |callback| now or later. False
  // leaves it to the runtime, which cancels it. Do not keep |download_item|.
  virtual bool OnBeforeDownload(CefRefPtr<CefBrowser> /*browser*/,
                                CefRefPtr<CefDownloadItem> /*download_item*/,
                                const CefString& /*suggested_name*/,
                                CefRefPtr<CefBeforeDownloadCallback> /*callback*/) {
    return false;
  }
  // The download's state or progress changed. Do not keep |download_item|;
  // |callback| may be kept to control the download.
  virtual void OnDownloadUpdated(CefRefPtr<CefBrowser> /*browser*/,
                                 CefRefPtr<CefDownloadItem> /*download_item*/,
                                 CefRefPtr<CefDownloadItemCallback> /*callback*/) {}
};

#endif  // CEF_INCLUDE_CEF_DOWNLOAD_HANDLER_H_
