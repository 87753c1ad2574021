#ifndef CEF_INCLUDE_CEF_BROWSER_H_
#define CEF_INCLUDE_CEF_BROWSER_H_

#include <vector>

#include "include/cef_base.h"
#include "include/cef_frame.h"
#include "include/cef_navigation_entry.h"
#include "include/cef_values.h"
#include "include/internal/cef_types_browser.h"

class CefBrowserHost;
class CefClient;
class CefRequestContext;

// A browser: one page with its history, in its own renderer.
class CefBrowser : public virtual CefBaseRefCounted {
 public:
  virtual bool IsValid() = 0;
  virtual CefRefPtr<CefBrowserHost> GetHost() = 0;
  virtual bool CanGoBack() = 0;
  virtual void GoBack() = 0;
  virtual bool CanGoForward() = 0;
  virtual void GoForward() = 0;
  virtual bool IsLoading() = 0;
  virtual void Reload() = 0;
  virtual void ReloadIgnoreCache() = 0;
  virtual void StopLoad() = 0;
  virtual int GetIdentifier() = 0;
  virtual bool IsSame(CefRefPtr<CefBrowser> that) = 0;
  virtual bool IsPopup() = 0;
  virtual bool HasDocument() = 0;
  virtual CefRefPtr<CefFrame> GetMainFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFocusedFrame() = 0;
  virtual CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& identifier) = 0;
  virtual size_t GetFrameCount() = 0;
};

class CefRunFileDialogCallback : public virtual CefBaseRefCounted {
 public:
  // |file_paths| is empty when the dialog was cancelled.
  virtual void OnFileDialogDismissed(const std::vector<CefString>& file_paths) = 0;
};

// The browser-process side of a browser.
class CefBrowserHost : public virtual CefBaseRefCounted {
 public:
  virtual CefRefPtr<CefBrowser> GetBrowser() = 0;
  // Asks the page to close (its leave prompt may refuse unless |force_close|);
  // leads to the life-span handler's DoClose and OnBeforeClose.
  virtual void CloseBrowser(bool force_close) = 0;
  // True when the browser is closed or closing already; otherwise starts a
  // non-forced close and answers false.
  virtual bool TryCloseBrowser() = 0;
  virtual bool IsReadyToBeClosed() = 0;
  virtual void SetFocus(bool focus) = 0;
  virtual cef_window_handle_t GetWindowHandle() = 0;
  virtual cef_window_handle_t GetOpenerWindowHandle() = 0;
  virtual bool HasView() = 0;
  virtual CefRefPtr<CefClient> GetClient() = 0;
  virtual CefRefPtr<CefRequestContext> GetRequestContext() = 0;
  virtual double GetZoomLevel() = 0;
  virtual void SetZoomLevel(double zoom_level) = 0;
  virtual void RunFileDialog(FileDialogMode mode, const CefString& title,
                             const CefString& default_file_path,
                             const std::vector<CefString>& accept_filters,
                             CefRefPtr<CefRunFileDialogCallback> callback) = 0;
  virtual void StartDownload(const CefString& url) = 0;
  virtual void Print() = 0;
  virtual void Find(const CefString& search_text, bool forward, bool match_case,
                    bool find_next) = 0;
  virtual void StopFinding(bool clear_selection) = 0;
  virtual void ShowDevTools(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                            const CefBrowserSettings& settings,
                            const CefPoint& inspect_element_at) = 0;
  virtual void CloseDevTools() = 0;
  virtual bool HasDevTools() = 0;
  // Returns the message id, or 0 when the call could not be sent.
  virtual int ExecuteDevToolsMethod(int message_id, const CefString& method,
                                    CefRefPtr<CefDictionaryValue> params) = 0;
  virtual void SetAudioMuted(bool mute) = 0;
  virtual bool IsAudioMuted() = 0;
  virtual bool IsFullscreen() = 0;
  virtual void ExitFullscreen(bool will_cause_resize) = 0;
  virtual void NotifyMoveOrResizeStarted() = 0;
  // The entry the browser shows; null before its first navigation.
  virtual CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() = 0;
};

#endif  // CEF_INCLUDE_CEF_BROWSER_H_
