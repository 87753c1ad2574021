// What a browser's page in the engine did, reported to the browser's
// handlers as the simulated loads report it (see browser_loads.cc).

#include "src/browser_impl.h"
#include "src/engine/engine_page.h"
#include "src/request_impl.h"

void BrowserImpl::NavigateInEngine(FrameImpl* frame, const std::string& url,
                                   const std::string& kind, std::optional<int> history_offset) {
  using LoadKind = engine::EnginePage::LoadKind;
  // No offset means a new load, and offset 0 means a reload that ignores the cache only for the
  // kind "reload-ignore-cache". Any other offset moves through history; for example, -1 goes back
  // one entry.
  if (!history_offset) {
    engine_page_->Navigate(frame, url, LoadKind::kLoad);
  } else if (*history_offset == 0) {
    engine_page_->Reload(kind == "reload-ignore-cache");
  } else {
    engine_page_->GoToOffset(*history_offset);
  }
}

CefRefPtr<FrameImpl> BrowserImpl::AddEngineSubFrame() {
  // Frame ids are "<browser id>-<n>". The counter n is shared with AddSubFrame, and the main frame
  // is "-0", so browser 3's first sub frame is "3-1".
  CefRefPtr<FrameImpl> frame(new FrameImpl(
      this, std::to_string(id_) + "-" + std::to_string(++next_frame_number_), "", false));
  frames_.push_back(frame);
  return frame;
}

void BrowserImpl::RemoveEngineSubFrame(FrameImpl* frame) {
  const bool was_loading = frame->loading();
  frame->Orphan();
  std::erase_if(frames_, [frame](const auto& own) { return own.get() == frame; });
  // The browser's loading state is recomputed only when the removed frame was loading.
  if (was_loading) UpdateLoadingState();
}

bool BrowserImpl::AskBeforeBrowse(FrameImpl* frame, const std::string& url,
                                  cef_transition_type_t transition, bool is_redirect) {
  CefRefPtr<CefRequestHandler> handler = RequestHandler();
  // Without a request handler the answer is false; otherwise it is whatever OnBeforeBrowse
  // returns.
  return handler && handler->OnBeforeBrowse(this, frame, CreateNavigationRequest(url, transition),
                                            /*user_gesture=*/false, is_redirect);
}

void BrowserImpl::ReportLoadError(FrameImpl* frame, cef_errorcode_t error_code,
                                  const std::string& error_text, const std::string& url) {
  if (auto handler = LoadHandler()) handler->OnLoadError(this, frame, error_code, error_text, url);
}

void BrowserImpl::AbortLoadForNewOne(FrameImpl* frame) {
  // Only a frame that is still loading gets ERR_ABORTED, reported with the frame's current URL.
  if (!frame->loading()) return;
  frame->set_loading(false);
  ReportLoadError(frame, ERR_ABORTED, "net::ERR_ABORTED", frame->url());
}

void BrowserImpl::BeginLoad(FrameImpl* frame) {
  frame->set_loading(true);
  UpdateLoadingState();
}

void BrowserImpl::FailEngineLoad(FrameImpl* frame, cef_errorcode_t error_code,
                                 const std::string& error_text, const std::string& url) {
  // Failures that arrive after the host is gone, or for a frame that is not loading, are dropped
  // without a report.
  if (!frame->loading() || state_ >= State::kHostGone) return;
  frame->set_loading(false);
  ReportLoadError(frame, error_code, error_text, url);
  UpdateLoadingState();
}

void BrowserImpl::CommitLoad(FrameImpl* frame, const std::string& url,
                             cef_transition_type_t transition) {
  if (state_ >= State::kHostGone) return;
  frame->set_url(url);
  if (frame->IsMain()) {
    // A main-frame commit resets the JavaScript dialog state and reports the address before
    // OnLoadStart is called.
    ResetDialogState();
    if (auto handler = DisplayHandler()) handler->OnAddressChange(this, frame, url);
  }
  if (auto handler = LoadHandler()) handler->OnLoadStart(this, frame, transition);
}

void BrowserImpl::ChangeAddress(FrameImpl* frame, const std::string& url) {
  if (state_ >= State::kHostGone) return;
  frame->set_url(url);
  if (!frame->IsMain()) return;
  if (auto handler = DisplayHandler()) handler->OnAddressChange(this, frame, url);
  // The history changed without a load: the page's back and forward states
  // are told as a load's end tells them.
  if (auto handler = LoadHandler(); handler && !loading_) {
    handler->OnLoadingStateChange(this, false, CanGoBack(), CanGoForward());
  }
}

void BrowserImpl::SetEngineHistory(std::vector<std::string> urls, int index) {
  // An entry keeps its connection state while it holds the same page; the
  // engine reports the state of the entry it shows (EnginePage).
  history_ssl_.resize(urls.size());
  for (size_t i = 0; i < urls.size(); ++i) {
    // An entry keeps its connection state only while the same URL stays at the same index. For
    // example, going from [a,b,c] to [a,b,d] keeps the state of a and b and clears d; a shorter
    // list drops the extra states.
    if (i >= history_.size() || history_[i] != urls[i]) history_ssl_[i] = {};
  }
  history_ = std::move(urls);
  // The index is clamped to the list, so index 5 with 3 entries becomes 2; an empty history gives
  // -1.
  history_index_ = history_.empty() ? -1 : std::clamp(index, 0, int(history_.size()) - 1);
}

void BrowserImpl::ReportDraggableRegions(const std::vector<CefDraggableRegion>& regions) {
  // Without a client or drag handler, the regions are not reported.
  CefRefPtr<CefDragHandler> handler = params_.client ? params_.client->GetDragHandler() : nullptr;
  if (handler) handler->OnDraggableRegionsChanged(this, GetMainFrame(), regions);
}
