/*
 * Closes browsers and creates popup and DevTools views for BrowserImpl. A close moves through the
 * states kOpen, kClosePending, kCloseAgreed, kHostGone and kClosed. The code compares these states
 * with >=, so it relies on that order. Each step after the request runs in a posted runtime task
 * that holds a CefRefPtr to the browser. A popup first goes through AskPopup, where OnBeforePopup
 * may cancel it or replace its client, settings and extra info, and then through MakePopup. A
 * DevTools window is such a popup view; it is kept in devtools_view_ and closed together with the
 * browser it inspects.
 */
#include "src/browser_impl.h"
#include "src/browser_view_impl.h"
#include "src/engine/engine_page.h"
#include "src/popup_window_delegate.h"
#include "src/runtime_tasks.h"
#include "src/window_impl.h"

// Closing, as the runtime runs it for browsers in views:
//  CloseBrowser / TryCloseBrowser -> (task) leave prompt -> DoClose ->
//  when DoClose answers false, the host closes: the window of a child view
//  is closed (its delegate's CanClose is asked again), an overlay's view is
//  removed -> (the window's native window is destroyed in a task of its own,
//  after OnWindowDestroyed) -> (task) OnBeforeClose.

namespace {

constexpr char kDevToolsUrl[] = "devtools://devtools/devtools_app.html";

}  // namespace

void BrowserImpl::CloseBrowser(bool force_close) {
  RecordHostCall("CloseBrowser", {force_close ? "true" : "false"});
  StartClose(force_close);
}

void BrowserImpl::StartClose(bool force_close) {
  // A second request while a close is pending can only make it forced, never unforced. The posted
  // task reads force_close_ when it runs, so a later forced request still takes effect.
  if (state_ == State::kClosePending) {
    force_close_ = force_close_ || force_close;
    return;
  }
  // Requests made after the close was agreed, or once the browser is further along, are ignored.
  if (state_ != State::kOpen) return;
  state_ = State::kClosePending;
  force_close_ = force_close;
  CefRefPtr<BrowserImpl> self(this);
  PostRuntimeTask([self] { self->RunClose(self->force_close_); });
}

bool BrowserImpl::TryCloseBrowser() {
  // Answers true once a close has been agreed; a call on an open browser only starts a close and
  // answers false.
  if (state_ >= State::kCloseAgreed) return true;
  StartClose(false);
  return false;
}

void BrowserImpl::RunClose(bool force) {
  if (state_ != State::kClosePending) return;
  // A close that is not forced and meets a refusing leave prompt is dropped. The browser returns
  // to kOpen, so a later request can start again.
  if (!force && leave_prompt_refuses_) {
    state_ = State::kOpen;
    return;
  }
  state_ = State::kCloseAgreed;
  // self keeps the browser alive through DoClose and CloseHost, which may drop every other
  // reference to it.
  CefRefPtr<BrowserImpl> self(this);
  if (auto handler = LifeSpanHandler()) {
    // When DoClose answers true, the state stays kCloseAgreed until OnHostDestroyed is called.
    if (handler->DoClose(this)) return;  // the application closes the host
  }
  CloseHost();
}

void BrowserImpl::CloseHost() {
  WindowImpl* window = view_ ? view_->window() : nullptr;
  // A view without a window, or no view at all, counts as a host that is already gone.
  if (!window) {
    OnHostDestroyed();
  } else if (view_->is_overlay()) {
    // An overlay's view is taken out of its window instead of closing the whole window.
    window->RemoveOverlayOf(view_);
  } else {
    window->Close();
  }
}

void BrowserImpl::OnHostDestroyed() {
  // Only the first report counts, so FinishClose is posted once.
  if (state_ >= State::kHostGone) return;
  state_ = State::kHostGone;
  CefRefPtr<BrowserImpl> self(this);
  PostRuntimeTask([self] { self->FinishClose(); });
}

void BrowserImpl::FinishClose() {
  if (state_ == State::kClosed) return;
  CefRefPtr<BrowserImpl> self(this);
  if (engine_page_) {
    engine_page_->Close();
    engine_page_.reset();
  }
  // Frames stop counting as loading without any load end being reported to the handlers.
  for (const auto& frame : frames_) frame->set_loading(false);
  loading_ = false;
  file_dialog_ = nullptr;
  ResetDialogState();
  // OnBeforeClose runs while the state is still kHostGone and before the view hears that the
  // browser closed.
  if (auto handler = LifeSpanHandler()) handler->OnBeforeClose(this);
  state_ = State::kClosed;
  if (view_) view_->OnBrowserClosed();
  if (devtools_view_) {
    if (CefRefPtr<CefBrowser> devtools = devtools_view_->GetBrowser()) {
      // The DevTools browser is closed forcibly with the one it inspects, so its leave prompt is
      // not consulted.
      static_cast<BrowserImpl*>(devtools.get())->StartClose(true);
    }
    devtools_view_ = nullptr;
  }
  // Removing the browser from LiveBrowsers drops the registry's reference; self keeps the object
  // alive until this method returns.
  std::erase_if(LiveBrowsers(), [this](const auto& browser) { return browser.get() == this; });
}

bool BrowserImpl::RequestPopup(const std::string& url, cef_window_open_disposition_t disposition,
                               bool user_gesture, const std::string& target_frame_name,
                               CefPopupFeatures features,
                               std::optional<engine::OpenedWindow> engine_window) {
  std::optional<PopupAllowance> allowance =
      AskPopup(url, disposition, user_gesture, target_frame_name, features);
  // A popup is made only when the handler allowed it and the browser is still open when MakePopup
  // runs.
  return allowance && MakePopup(*allowance, std::move(engine_window));
}

bool BrowserImpl::OpenUrlFromTab(const std::string& url,
                                 cef_window_open_disposition_t disposition) {
  if (state_ != State::kOpen) return false;
  // A handler answering true cancels the open; this browser then opens nothing and returns false.
  // The call passes true as the user-gesture flag.
  if (auto handler = RequestHandler();
      handler && handler->OnOpenURLFromTab(this, GetMainFrame(), url, disposition, true)) {
    return false;
  }
  return RequestPopup(url, disposition, true, std::string());
}

std::optional<PopupAllowance> BrowserImpl::AskPopup(
    const std::string& url, cef_window_open_disposition_t disposition, bool user_gesture,
    const std::string& target_frame_name, CefPopupFeatures features) {
  if (state_ != State::kOpen) return std::nullopt;
  // isPopup follows the disposition, whatever the caller passed in.
  features.isPopup = disposition == CEF_WOD_NEW_POPUP;
  CefWindowInfo window_info;
  // The allowance starts with the opener's client and settings and no extra info; OnBeforePopup
  // may replace each of them through its out parameters.
  PopupAllowance allowance{url, params_.client, params_.settings, nullptr};
  bool no_javascript_access = false;
  if (auto handler = LifeSpanHandler()) {
    // A popup id is used up by every ask, including asks that are cancelled.
    if (handler->OnBeforePopup(this, GetMainFrame(), next_popup_id_++, url, target_frame_name,
                               disposition, user_gesture, features, window_info, allowance.client,
                               allowance.settings, allowance.extra_info,
                               &no_javascript_access)) {
      return std::nullopt;
    }
  }
  return allowance;
}

bool BrowserImpl::MakePopup(const PopupAllowance& allowance,
                            std::optional<engine::OpenedWindow> engine_window) {
  if (state_ != State::kOpen) return false;
  CreatePopupView(allowance.client, allowance.url, allowance.settings, allowance.extra_info,
                  /*is_devtools=*/false, std::move(engine_window));
  return true;
}

CefRefPtr<BrowserViewImpl> BrowserImpl::CreatePopupView(CefRefPtr<CefClient> client,
                                                        const std::string& url,
                                                        const CefBrowserSettings& settings,
                                                        CefRefPtr<CefDictionaryValue> extra_info,
                                                        bool is_devtools,
                                                        std::optional<engine::OpenedWindow> engine_window) {
  CefRefPtr<BrowserViewImpl> opener_view(view_);
  CefRefPtr<CefBrowserViewDelegate> opener_delegate =
      opener_view ? opener_view->delegate() : nullptr;
  // Without an opener view or opener delegate, the popup gets no delegate.
  CefRefPtr<CefBrowserViewDelegate> popup_delegate =
      opener_delegate ? opener_delegate->GetDelegateForPopupBrowserView(opener_view.get(), settings,
                                                                        client, is_devtools)
                      : nullptr;
  CefRefPtr<BrowserViewImpl> popup(new BrowserViewImpl(client, url, settings, extra_info,
                                                       params_.request_context, popup_delegate));
  popup->SetOpener(render_widget_.get(), is_devtools);
  if (engine_window) popup->SetEngineWindow(*engine_window);
  // A delegate that answers true has placed the view itself; otherwise the popup gets a top-level
  // window of its own through PopupWindowDelegate.
  const bool placed = opener_delegate && opener_delegate->OnPopupBrowserViewCreated(
                                             opener_view.get(), popup.get(), is_devtools);
  if (!placed) CefWindow::CreateTopLevelWindow(new PopupWindowDelegate(popup.get()));
  return popup;
}

void BrowserImpl::ShowDevTools(const CefWindowInfo& window_info, CefRefPtr<CefClient> client,
                               const CefBrowserSettings& settings,
                               const CefPoint& inspect_element_at) {
  RecordHostCall("ShowDevTools",
                 {std::to_string(inspect_element_at.x), std::to_string(inspect_element_at.y)});
  if (state_ != State::kOpen) return;
  // An existing valid DevTools view is focused instead of a second one being opened.
  if (HasDevTools()) {
    devtools_view_->RequestFocus();
  } else {
    CefWindowInfo devtools_window_info = window_info;
    // A null client falls back to this browser's own client.
    CefRefPtr<CefClient> devtools_client = client ? client : params_.client;
    CefBrowserSettings devtools_settings = settings;
    CefRefPtr<CefDictionaryValue> extra_info;
    bool use_default_window = false;
    if (auto handler = LifeSpanHandler()) {
      handler->OnBeforeDevToolsPopup(this, devtools_window_info, devtools_client,
                                     devtools_settings, extra_info, &use_default_window);
    }
    // With the engine, its own front end, attached to this page.
    const std::string front_end = engine_page_ ? engine_page_->DevToolsFrontEndUrl() : "";
    // kDevToolsUrl is used when there is no engine page or when the engine gives an empty
    // front-end URL.
    devtools_view_ = CreatePopupView(devtools_client, front_end.empty() ? kDevToolsUrl : front_end,
                                     devtools_settings, extra_info, /*is_devtools=*/true)
                         .get();
  }
  // A point other than the origin names the element to inspect.
  if (!engine_page_ || inspect_element_at == CefPoint()) return;
  // An element can be inspected only when the DevTools browser exists and has an engine page of
  // its own.
  CefRefPtr<CefBrowser> devtools = devtools_view_->GetBrowser();
  if (engine::EnginePage* front_end =
          devtools ? static_cast<BrowserImpl*>(devtools.get())->engine_page() : nullptr) {
    engine_page_->InspectElementIn(*front_end, inspect_element_at);
  }
}

void BrowserImpl::CloseDevTools() {
  RecordHostCall("CloseDevTools", {});
  // Not forced, so the DevTools browser's own close checks apply.
  if (HasDevTools())
    static_cast<BrowserImpl*>(devtools_view_->GetBrowser().get())->StartClose(false);
}

bool BrowserImpl::HasDevTools() {
  // A DevTools view whose browser is missing or reports itself as not valid counts as no DevTools.
  CefRefPtr<CefBrowser> devtools = devtools_view_ ? devtools_view_->GetBrowser() : nullptr;
  return devtools && devtools->IsValid();
}
