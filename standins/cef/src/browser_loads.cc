/*
 * Drives page loads and the history of the simulated browser, and hands navigation to the engine
 * when the browser has an engine page. Navigate records every request for an open browser. Without
 * the engine, it posts StartLoad as a runtime task. StartLoad resolves a history move against the
 * index current at run time, asks OnBeforeBrowse, aborts the frame's load in progress, updates the
 * history and begins the load. FinishLoad, FailLoad and RedirectLoad act only on a load that is
 * still in progress; tests call them, or auto_finish_loads does. UpdateLoadingState reports a
 * change only when the browser-wide loading flag flips.
 */
#include "src/browser_impl.h"
#include "src/engine/engine_page.h"
#include "src/request_impl.h"
#include "src/runtime_tasks.h"

// A load runs in steps: the request handler's OnBeforeBrowse (which may
// cancel it), the commit (history, OnLoadingStateChange when the browser
// starts loading, OnAddressChange, OnLoadStart), and later its end
// (OnLoadEnd or OnLoadError, then OnLoadingStateChange when the browser is
// no longer loading). The start runs in a posted task, as in the runtime.

bool BrowserImpl::auto_finish_loads = false;

namespace {

// Subframe loads are always TT_MANUAL_SUBFRAME, whatever their kind. Both reload kinds map to
// plain TT_RELOAD. Any kind not named here, such as "load", counts as an explicit load from the
// API.
cef_transition_type_t TransitionFor(const std::string& kind, bool is_main) {
  if (!is_main) return TT_MANUAL_SUBFRAME;
  if (kind == "back" || kind == "forward") {
    return static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
  }
  if (kind == "reload" || kind == "reload-ignore-cache") return TT_RELOAD;
  return static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FROM_API_FLAG);
}

}  // namespace

void BrowserImpl::Navigate(FrameImpl* frame, const std::string& url, const char* kind,
                           std::optional<int> history_offset) {
  // A closed browser or a null frame drops the request without recording it. Every other request
  // is recorded before dispatch, even if it never starts.
  if (state_ == State::kClosed || !frame) return;
  navigations_.Add({frame->identifier(), url, kind});
  if (engine_page_) {
    NavigateInEngine(frame, url, kind, history_offset);
    return;
  }
  // These references keep the browser and the frame alive until the posted task runs. StartLoad
  // then checks the browser's state itself.
  CefRefPtr<BrowserImpl> self(this);
  CefRefPtr<FrameImpl> target(frame);
  const cef_transition_type_t transition = TransitionFor(kind, frame->IsMain());
  PostRuntimeTask([self, target, url, transition, history_offset] {
    self->StartLoad(target, url, transition, history_offset);
  });
}

void BrowserImpl::GoBack() {
  // The URL passed here is only for the record; StartLoad recomputes the entry from the offset.
  // Example: index 2 in a history of 3 records history_[1] with offset -1.
  if (CanGoBack()) Navigate(frames_.front().get(), history_[history_index_ - 1], "back", -1);
}

void BrowserImpl::GoForward() {
  if (CanGoForward()) Navigate(frames_.front().get(), history_[history_index_ + 1], "forward", 1);
}

void BrowserImpl::Reload() {
  // An offset of 0 reloads whatever entry is current when the task runs.
  if (HasDocument()) Navigate(frames_.front().get(), history_[history_index_], "reload", 0);
}

void BrowserImpl::ReloadIgnoreCache() {
  if (HasDocument()) {
    Navigate(frames_.front().get(), history_[history_index_], "reload-ignore-cache", 0);
  }
}

void BrowserImpl::StopLoad() {
  // Recorded as a host call even when nothing is loading.
  RecordHostCall("StopLoad", {});
  if (engine_page_) {
    engine_page_->StopLoad();
    return;
  }
  CefRefPtr<BrowserImpl> self(this);
  // Frames are checked when the task runs, not now. Each frame still loading then ends through
  // FailLoad with ERR_ABORTED, so the last one to stop fires OnLoadingStateChange.
  PostRuntimeTask([self] {
    for (const auto& frame : self->frames_) {
      if (frame->loading()) self->FailLoad(frame.get(), ERR_ABORTED, "net::ERR_ABORTED");
    }
  });
}

void BrowserImpl::StartLoad(CefRefPtr<FrameImpl> frame, std::string url,
                            cef_transition_type_t transition, std::optional<int> history_offset) {
  // Closing states before kHostGone still allow loads to start; once the render widget is gone, no
  // load starts.
  if (state_ >= State::kHostGone) return;
  // A move within the history goes to the entry next to the current one now;
  // the history may have changed since it was asked for.
  std::optional<int> history_target;
  if (history_offset) {
    // Example: history [a,b,c] at index 1 with offset +1 gives target 2 and URL c. If the history
    // had shrunk to [a,b], target 2 is out of range and the move is dropped with no callbacks.
    const int target = history_index_ + *history_offset;
    if (target < 0 || target >= static_cast<int>(history_.size())) return;
    history_target = target;
    url = history_[static_cast<size_t>(target)];
  }
  if (auto handler = RequestHandler()) {
    // A navigation cancelled here never starts: the load in progress goes on.
    if (handler->OnBeforeBrowse(this, frame.get(), CreateNavigationRequest(url, transition),
                                /*user_gesture=*/false, /*is_redirect=*/false)) {
      // The refusal is reported with the refused URL, while the frame's URL and loading state stay
      // as they were.
      if (auto load = LoadHandler()) {
        load->OnLoadError(this, frame.get(), ERR_ABORTED, "net::ERR_ABORTED", url);
      }
      return;
    }
  }
  // A new load of a frame aborts the one in progress.
  if (frame->loading()) {
    frame->set_loading(false);
    if (auto handler = LoadHandler()) {
      // The aborted load is reported under the frame's old URL, because set_url has not yet
      // replaced it.
      handler->OnLoadError(this, frame.get(), ERR_ABORTED, "net::ERR_ABORTED", frame->url());
    }
  }
  if (frame->IsMain()) {
    // Runs for each main-frame load that passed OnBeforeBrowse, before its entry commits.
    ResetDialogState();
    if (history_target) {
      history_index_ = *history_target;
    } else {
      // A new entry drops everything after the current one. Example: [a,b,c] at index 0, then
      // loading d, gives [a,d] at index 1. From an empty history (index -1), resize(0) keeps it
      // empty and the entry lands at index 0. history_ssl_ follows the same length, and the new
      // entry gets a default state.
      history_.resize(static_cast<size_t>(history_index_ + 1));
      history_.push_back(url);
      history_ssl_.resize(history_.size());
      history_ssl_.back() = {};
      ++history_index_;
    }
  }
  frame->set_url(url);
  frame->set_loading(true);
  // Runs after set_loading(true), so OnLoadingStateChange comes before OnAddressChange and
  // OnLoadStart. It fires only when no frame was loading before, and CanGoBack and CanGoForward
  // already see the new index.
  UpdateLoadingState();
  if (auto handler = DisplayHandler()) handler->OnAddressChange(this, frame.get(), url);
  if (auto handler = LoadHandler()) handler->OnLoadStart(this, frame.get(), transition);
  if (auto_finish_loads) {
    CefRefPtr<BrowserImpl> self(this);
    // If StopLoad or a test ends the load first, this FinishLoad finds the frame not loading and
    // does nothing.
    PostRuntimeTask([self, frame] { self->FinishLoad(frame.get(), 200); });
  }
}

bool BrowserImpl::FinishLoad(FrameImpl* frame, int http_status_code) {
  // False tells the caller that no load was in progress or that the host is gone; nothing is
  // reported then.
  if (!frame || !frame->loading() || state_ >= State::kHostGone) return false;
  frame->set_loading(false);
  if (auto handler = LoadHandler()) handler->OnLoadEnd(this, frame, http_status_code);
  UpdateLoadingState();
  return true;
}

bool BrowserImpl::FailLoad(FrameImpl* frame, cef_errorcode_t error_code,
                           const std::string& error_text) {
  if (!frame || !frame->loading() || state_ >= State::kHostGone) return false;
  frame->set_loading(false);
  if (auto handler = LoadHandler()) {
    handler->OnLoadError(this, frame, error_code, error_text, frame->url());
  }
  UpdateLoadingState();
  return true;
}

bool BrowserImpl::RedirectLoad(FrameImpl* frame, const std::string& url) {
  if (!frame || !frame->loading() || state_ >= State::kHostGone) return false;
  // Recorded before the handler is asked, so a refused redirect still appears in navigations().
  navigations_.Add({frame->identifier(), url, "redirect"});
  if (auto handler = RequestHandler()) {
    const cef_transition_type_t transition = static_cast<cef_transition_type_t>(
        TransitionFor("load", frame->IsMain()) | TT_SERVER_REDIRECT_FLAG);
    if (handler->OnBeforeBrowse(this, frame, CreateNavigationRequest(url, transition),
                                /*user_gesture=*/false, /*is_redirect=*/true)) {
      // A refused redirect ends the whole load with ERR_ABORTED, reported under the pre-redirect
      // URL since set_url has not run.
      return FailLoad(frame, ERR_ABORTED, "net::ERR_ABORTED");
    }
  }
  frame->set_url(url);
  // Only the main frame rewrites history, and only the current entry.
  if (frame->IsMain() && history_index_ >= 0) {
    // The entry now holds another server's page; its connection is not known.
    history_[history_index_] = url;
    history_ssl_[history_index_] = {};
  }
  if (auto handler = DisplayHandler()) handler->OnAddressChange(this, frame, url);
  return true;
}

void BrowserImpl::UpdateLoadingState() {
  bool any_loading = false;
  // Example: the main frame and one subframe are loading. Finishing the main frame leaves
  // any_loading true, so no callback fires until the subframe ends too.
  for (const auto& frame : frames_) any_loading = any_loading || frame->loading();
  if (any_loading == loading_) return;
  loading_ = any_loading;
  if (auto handler = LoadHandler()) {
    handler->OnLoadingStateChange(this, loading_, CanGoBack(), CanGoForward());
  }
}
