#ifndef CEF_SRC_BROWSER_IMPL_H_
#define CEF_SRC_BROWSER_IMPL_H_

#include <windows.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_client.h"
#include "include/cef_request_context.h"
#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_navigation.h"
#include "include/views/cef_browser_view.h"
#include "src/engine/opened_window.h"
#include "src/frame_impl.h"
#include "src/popup_allowance.h"
#include "src/recent_records.h"
#include "src/win_handles.h"

class BrowserViewImpl;
namespace engine {
class EnginePage;
}

// A browser and its host. Without the engine it is simulated: the browser
// keeps what a page would change (URL, history, title, loading state) and
// records what it was asked to do; test controls play the page's part. With
// the engine, its page lives in the engine (engine/engine_page.h), which
// reports what the page does through the engine's side below.
class BrowserImpl : public CefBrowser, public CefBrowserHost {
 public:
  struct Params {
    CefRefPtr<CefClient> client;
    std::string url;
    CefBrowserSettings settings;
    CefRefPtr<CefDictionaryValue> extra_info;
    CefRefPtr<CefRequestContext> request_context;
    HWND opener_window = nullptr;  // the opener's render widget, for popups
    bool is_popup = false;
    bool is_devtools = false;
    // With the engine: the engine's own page that the browser adopts
    // instead of opening one and loading |url|.
    std::optional<engine::OpenedWindow> engine_window;
  };

  // Creates the browser in |view|'s native window, runs OnAfterCreated and
  // the view delegate's OnBrowserCreated, and starts loading the URL.
  static CefRefPtr<BrowserImpl> Create(BrowserViewImpl* view, Params params);
  ~BrowserImpl() override;

  // CefBrowser
  bool IsValid() override { return state_ != State::kClosed; }
  CefRefPtr<CefBrowserHost> GetHost() override { return this; }
  bool CanGoBack() override { return history_index_ > 0; }
  void GoBack() override;
  bool CanGoForward() override { return history_index_ + 1 < int(history_.size()); }
  void GoForward() override;
  bool IsLoading() override { return loading_; }
  void Reload() override;
  void ReloadIgnoreCache() override;
  void StopLoad() override;
  int GetIdentifier() override { return id_; }
  bool IsSame(CefRefPtr<CefBrowser> that) override;
  bool IsPopup() override { return params_.is_popup; }
  bool HasDocument() override { return !history_.empty(); }
  CefRefPtr<CefFrame> GetMainFrame() override { return frames_.front().get(); }
  CefRefPtr<CefFrame> GetFocusedFrame() override { return GetMainFrame(); }
  CefRefPtr<CefFrame> GetFrameByIdentifier(const CefString& identifier) override;
  size_t GetFrameCount() override { return frames_.size(); }

  // CefBrowserHost
  CefRefPtr<CefBrowser> GetBrowser() override { return this; }
  void CloseBrowser(bool force_close) override;
  bool TryCloseBrowser() override;
  bool IsReadyToBeClosed() override { return state_ >= State::kCloseAgreed; }
  void SetFocus(bool focus) override;
  // The "Chrome_RenderWidgetHostHWND" window that shows the page.
  cef_window_handle_t GetWindowHandle() override { return render_widget_.get(); }
  cef_window_handle_t GetOpenerWindowHandle() override { return params_.opener_window; }
  bool HasView() override { return true; }
  CefRefPtr<CefClient> GetClient() override { return params_.client; }
  // The context given at creation, else the global one.
  CefRefPtr<CefRequestContext> GetRequestContext() override;
  double GetZoomLevel() override { return zoom_level_; }
  void SetZoomLevel(double zoom_level) override;
  void RunFileDialog(FileDialogMode mode, const CefString& title,
                     const CefString& default_file_path,
                     const std::vector<CefString>& accept_filters,
                     CefRefPtr<CefRunFileDialogCallback> callback) override;
  void StartDownload(const CefString& url) override;
  void Print() override { RecordHostCall("Print", {}); }
  void Find(const CefString& search_text, bool forward, bool match_case, bool find_next) override;
  void StopFinding(bool clear_selection) override;
  void ShowDevTools(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                    const CefBrowserSettings& settings,
                    const CefPoint& inspect_element_at) override;
  void CloseDevTools() override;
  bool HasDevTools() override;
  int ExecuteDevToolsMethod(int message_id, const CefString& method,
                            CefRefPtr<CefDictionaryValue> params) override;
  void SetAudioMuted(bool mute) override;
  bool IsAudioMuted() override { return audio_muted_; }
  bool IsFullscreen() override { return fullscreen_; }
  void ExitFullscreen(bool will_cause_resize) override;
  void NotifyMoveOrResizeStarted() override {}
  // A snapshot of the current history entry (browser_navigation_entry.cc).
  CefRefPtr<CefNavigationEntry> GetVisibleNavigationEntry() override;

  // Called by frames. |history_offset| is set for a move within the main
  // frame's history (-1 back, +1 forward, 0 reload): it applies to the entry
  // that is current when the load starts, and a move that no longer has an
  // entry then is dropped.
  void Navigate(FrameImpl* frame, const std::string& url, const char* kind,
                std::optional<int> history_offset);
  // Runs a script in |frame| (with the engine) or records it.
  void ExecuteScript(FrameImpl& frame, const CefString& code, const CefString& script_url,
                     int start_line);
  void RecordHostCall(const char* name, std::vector<std::string> args,
                      const std::string& frame_id = "");

  // Starts closing as CloseBrowser does, for the runtime's own closes, which
  // are not recorded as the application's calls.
  void StartClose(bool force_close);
  // Called by the view: its native window (and so the render widget) is gone.
  void OnHostDestroyed();
  // Called by the view when it is destroyed before the browser.
  void ForgetView() { view_ = nullptr; }
  BrowserViewImpl* view() const { return view_; }

  // Test controls.
  static bool auto_finish_loads;
  bool FinishLoad(FrameImpl* frame, int http_status_code);
  bool FailLoad(FrameImpl* frame, cef_errorcode_t error_code, const std::string& error_text);
  bool RedirectLoad(FrameImpl* frame, const std::string& url);
  void SetTitle(const std::string& title);
  void SetPageFullscreen(bool fullscreen);
  CefRefPtr<CefFrame> AddSubFrame(const std::string& name, const std::string& url);
  void SetLeavePromptRefuses(bool refuses) { leave_prompt_refuses_ = refuses; }
  void CrashRenderer(cef_termination_status_t status, int error_code,
                     const std::string& error_text);
  // True when a popup was made; its browser adopts |engine_window| when
  // one is given.
  bool RequestPopup(const std::string& url, cef_window_open_disposition_t disposition,
                    bool user_gesture, const std::string& target_frame_name,
                    CefPopupFeatures features = CefPopupFeatures(),
                    std::optional<engine::OpenedWindow> engine_window = std::nullopt);
  // A link the user sent into a new tab or window: the request handler's
  // OnOpenURLFromTab may cancel it, else it is a popup with a user gesture.
  // True when a popup was made.
  bool OpenUrlFromTab(const std::string& url, cef_window_open_disposition_t disposition);
  // The two halves of RequestPopup, for a page that asks before it opens
  // the window: the life-span handler's OnBeforePopup, which gives what the
  // popup's browser is made with when it allows the popup; and the popup
  // (false when the browser is closing).
  std::optional<PopupAllowance> AskPopup(const std::string& url,
                                         cef_window_open_disposition_t disposition,
                                         bool user_gesture, const std::string& target_frame_name,
                                         CefPopupFeatures features);
  bool MakePopup(const PopupAllowance& allowance,
                 std::optional<engine::OpenedWindow> engine_window);
  bool AnswerFileDialog(const std::vector<std::string>& paths);
  bool SetVisibleSslState(const cef_test::SslState& state);
  void SetDevToolsMethodsRefused(bool refused) { devtools_refused_ = refused; }
  std::vector<cef_test::Navigation> navigations() const { return navigations_.ToVector(); }
  std::vector<cef_test::ExecutedScript> scripts() const { return scripts_.ToVector(); }
  std::vector<cef_test::HostCall> host_calls() const { return host_calls_.ToVector(); }
  FrameImpl* FrameFor(CefRefPtr<CefFrame> frame);
  bool closed() const { return state_ == State::kClosed; }
  const Params& creation_params() const { return params_; }

  // The engine's side: what the page in the engine did, reported in the
  // order CEF reports it (engine mode only).
  FrameImpl* main_frame() const { return frames_.front().get(); }
  const std::string& title() const { return title_; }
  int history_index() const { return history_index_; }
  CefRefPtr<FrameImpl> AddEngineSubFrame();
  void RemoveEngineSubFrame(FrameImpl* frame);
  // OnBeforeBrowse; true when the navigation may not go on. A main-frame
  // navigation ends the page's open queries through the client.
  bool AskBeforeBrowse(FrameImpl* frame, const std::string& url, cef_transition_type_t transition,
                       bool is_redirect);
  // A navigation that never started (refused, or failed before it did).
  void ReportLoadError(FrameImpl* frame, cef_errorcode_t error_code, const std::string& error_text,
                       const std::string& url);
  // The frame's load in progress gives way to a new one, which goes on.
  void AbortLoadForNewOne(FrameImpl* frame);
  void BeginLoad(FrameImpl* frame);
  // The frame's load in progress, of |url|, failed.
  void FailEngineLoad(FrameImpl* frame, cef_errorcode_t error_code, const std::string& error_text,
                      const std::string& url);
  void CommitLoad(FrameImpl* frame, const std::string& url, cef_transition_type_t transition);
  // A navigation within the document.
  void ChangeAddress(FrameImpl* frame, const std::string& url);
  void SetEngineHistory(std::vector<std::string> urls, int index);
  // The main frame's draggable regions changed.
  void ReportDraggableRegions(const std::vector<CefDraggableRegion>& regions);
  engine::EnginePage* engine_page() const { return engine_page_.get(); }

 private:
  enum class State { kOpen, kClosePending, kCloseAgreed, kHostGone, kClosed };

  BrowserImpl(BrowserViewImpl* view, Params params);
  void CreateRenderWidget(HWND parent);
  static LRESULT CALLBACK RenderWidgetProc(HWND hwnd, UINT message, WPARAM wparam, LPARAM lparam);
  void StartLoad(CefRefPtr<FrameImpl> frame, std::string url, cef_transition_type_t transition,
                 std::optional<int> history_offset);
  void NavigateInEngine(FrameImpl* frame, const std::string& url, const std::string& kind,
                        std::optional<int> history_offset);
  void UpdateLoadingState();
  void RunClose(bool force);
  void CloseHost();
  void FinishClose();
  CefRefPtr<BrowserViewImpl> CreatePopupView(CefRefPtr<CefClient> client, const std::string& url,
                                             const CefBrowserSettings& settings,
                                             CefRefPtr<CefDictionaryValue> extra_info,
                                             bool is_devtools,
                                             std::optional<engine::OpenedWindow> engine_window =
                                                 std::nullopt);
  CefRefPtr<CefLifeSpanHandler> LifeSpanHandler();
  CefRefPtr<CefLoadHandler> LoadHandler();
  CefRefPtr<CefDisplayHandler> DisplayHandler();
  CefRefPtr<CefRequestHandler> RequestHandler();
  // The page's dialogs start afresh: a new main-frame document, or closing.
  void ResetDialogState();

  const int id_;
  Params params_;
  BrowserViewImpl* view_;  // the view holds the browser until it closes
  UniqueWindow render_widget_;
  std::vector<CefRefPtr<FrameImpl>> frames_;
  int next_frame_number_ = 0;
  std::vector<std::string> history_;
  // The connection of each history entry, in step with |history_|.
  std::vector<cef_test::SslState> history_ssl_;
  int history_index_ = -1;
  bool loading_ = false;
  std::string title_;
  double zoom_level_ = 0.0;
  bool audio_muted_ = false;
  bool fullscreen_ = false;
  bool leave_prompt_refuses_ = false;
  State state_ = State::kOpen;
  bool force_close_ = false;
  std::shared_ptr<engine::EnginePage> engine_page_;  // with the engine only
  CefRefPtr<CefBrowserView> devtools_view_;
  CefRefPtr<CefRunFileDialogCallback> file_dialog_;
  int next_devtools_message_id_ = 1;
  bool devtools_refused_ = false;
  int next_popup_id_ = 1;
  RecentRecords<cef_test::Navigation> navigations_;
  RecentRecords<cef_test::ExecutedScript> scripts_;
  RecentRecords<cef_test::HostCall> host_calls_;
  IMPLEMENT_REFCOUNTING(BrowserImpl);
};

// Every browser created and not yet closed, in creation order.
std::vector<CefRefPtr<BrowserImpl>>& LiveBrowsers();

#endif  // CEF_SRC_BROWSER_IMPL_H_
