// Navigation and loads: the engine's navigation events turned into
// OnBeforeBrowse, OnLoadingStateChange, OnAddressChange, OnLoadStart,
// OnLoadEnd and OnLoadError, in CEF's order.
//
// A frame's load starts when OnBeforeBrowse lets it go (documents of http,
// https and file URLs are held by the engine's request interception until
// then), commits when the new document is there, and ends with the
// document's load event, an error, or the engine's stop. The engine's own
// error page is not reported: the load error is.

#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_page.h"
#include "src/engine/net_error_names.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

// How often the history is asked for while that answer comes.
constexpr int kHistoryTries = 100;

cef_transition_type_t TransitionOf(EnginePage::LoadKind kind) {
  switch (kind) {
    case EnginePage::LoadKind::kBack:
    case EnginePage::LoadKind::kForward:
      return static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FORWARD_BACK_FLAG);
    case EnginePage::LoadKind::kReload:
    case EnginePage::LoadKind::kReloadIgnoreCache:
      return TT_RELOAD;
    case EnginePage::LoadKind::kLoad:
      break;
  }
  return static_cast<cef_transition_type_t>(TT_EXPLICIT | TT_FROM_API_FLAG);
}

}  // namespace

FrameImpl* EnginePage::FrameOf(const std::string& engine_frame_id) const {
  if (engine_frame_id.empty()) return nullptr;
  if (engine_frame_id == main_frame_id_) return browser_->main_frame();
  const auto found = sub_frames_.find(engine_frame_id);
  return found == sub_frames_.end() ? nullptr : found->second.get();
}

std::string EnginePage::EngineFrameOf(const FrameImpl* frame) const {
  if (!frame || frame == browser_->main_frame()) return main_frame_id_;
  for (const auto& [id, sub_frame] : sub_frames_) {
    if (sub_frame.get() == frame) return id;
  }
  return std::string();
}

bool EnginePage::HasFrame(const std::string& engine_frame_id) const {
  return FrameOf(engine_frame_id) != nullptr;
}

void EnginePage::OnFrameAttached(const std::string& frame_id, const std::string& parent_id) {
  if (frame_id.empty() || FrameOf(frame_id)) return;
  (void)parent_id;
  sub_frames_[frame_id] = browser_->AddEngineSubFrame();
}

void EnginePage::OnFrameDetached(const std::string& frame_id) {
  const auto found = sub_frames_.find(frame_id);
  if (found == sub_frames_.end()) return;
  CefRefPtr<FrameImpl> frame = found->second;
  sub_frames_.erase(found);
  loads_.erase(frame_id);
  browser_->RemoveEngineSubFrame(frame.get());
}

void EnginePage::Navigate(FrameImpl* frame, const std::string& url, LoadKind kind) {
  const std::string frame_id = EngineFrameOf(frame);
  if (frame_id.empty() && frame != browser_->main_frame()) return;
  const bool is_main = frame == browser_->main_frame();
  const std::string engine_url = ToEngine(url);
  const cef_transition_type_t transition = is_main ? TransitionOf(kind) : TT_MANUAL_SUBFRAME;
  // Navigations the engine cannot hold are asked about here, before they start.
  bool asked = false;
  if (!EngineHoldsNavigation(engine_url)) {
    if (browser_->AskBeforeBrowse(frame, url, transition, /*is_redirect=*/false)) {
      browser_->ReportLoadError(frame, ERR_ABORTED, "net::ERR_ABORTED", url);
      return;
    }
    asked = true;
  }
  if (is_main) own_load_ = OwnLoad{engine_url, transition, asked};
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("url", engine_url);
  if (!is_main) params->SetString("frameId", frame_id);
  Send("Page.navigate", params);
}

void EnginePage::GoToOffset(int offset) {
  const int target = browser_->history_index() + offset;
  if (target < 0 || target >= static_cast<int>(history_entries_.size())) return;
  own_load_ = OwnLoad{std::string(),
                      TransitionOf(offset < 0 ? LoadKind::kBack : LoadKind::kForward), false};
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetInt("entryId", history_entries_[static_cast<size_t>(target)]);
  Send("Page.navigateToHistoryEntry", params);
}

void EnginePage::Reload(bool ignore_cache) {
  own_load_ = OwnLoad{std::string(), TT_RELOAD, false};
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetBool("ignoreCache", ignore_cache);
  Send("Page.reload", params);
}

void EnginePage::StopLoad() { Send("Page.stopLoading", Params()); }

void EnginePage::OnNavigationStarted(CefRefPtr<CefDictionaryValue> params) {
  const std::string navigation_type = params->GetString("navigationType").ToString();
  if (IsSameDocument(navigation_type)) return;
  const std::string frame_id = params->GetString("frameId").ToString();
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  const bool is_main = frame_id == main_frame_id_;
  const std::string engine_url = params->GetString("url").ToString();
  std::optional<OwnLoad> own;
  if (is_main && own_load_ &&
      (own_load_->engine_url.empty() || own_load_->engine_url == engine_url)) {
    own = std::move(own_load_);
    own_load_.reset();
  }
  PageLoad load;
  load.loader_id = params->GetString("loaderId").ToString();
  load.url = FromEngine(engine_url);
  load.transition = TransitionOf(navigation_type, is_main, own ? &*own : nullptr);
  loads_[frame_id].starting = load;
  if (EngineHoldsNavigation(engine_url)) return;  // OnRequestPaused lets it go
  if (!(own && own->asked) &&
      AskBeforeBrowse(frame_id, load.url, load.transition, /*is_redirect=*/false)) {
    // A page's own navigation that cannot be held is stopped at once.
    loads_[frame_id].starting.reset();
    refused_loaders_.insert(load.loader_id);
    Send("Page.stopLoading", Params());
    browser_->ReportLoadError(frame, ERR_ABORTED, "net::ERR_ABORTED", load.url);
    return;
  }
  Accept(frame_id);
}

void EnginePage::OnRequestPaused(CefRefPtr<CefDictionaryValue> params) {
  const std::string request_id = params->GetString("requestId").ToString();
  const std::string frame_id = params->GetString("frameId").ToString();
  CefRefPtr<CefDictionaryValue> request = params->GetDictionary("request");
  const std::string url = FromEngine(request->GetString("url").ToString());
  const std::string loader_id = params->GetString("networkId").ToString();
  const bool is_redirect = params->HasKey("redirectedRequestId");
  CefRefPtr<CefDictionaryValue> answer = Params();
  answer->SetString("requestId", request_id);
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) {
    Send("Fetch.continueRequest", answer);
    return;
  }
  FrameLoads& loads = loads_[frame_id];
  PageLoad* load = nullptr;
  if (loads.starting && (loads.starting->loader_id == loader_id || loader_id.empty())) {
    load = &*loads.starting;
  } else if (loads.current && loads.current->loader_id == loader_id && !loads.current->ended) {
    load = &*loads.current;
  } else {
    // A navigation whose start the engine did not report.
    PageLoad started;
    started.loader_id = loader_id;
    started.url = url;
    started.transition = frame_id == main_frame_id_ ? TT_LINK : TT_MANUAL_SUBFRAME;
    loads.starting = started;
    load = &*loads.starting;
  }
  if (AskBeforeBrowse(frame_id, url, load->transition, is_redirect)) {
    answer->SetString("errorReason", "Aborted");
    Send("Fetch.failRequest", answer);
    refused_loaders_.insert(load->loader_id);
    if (load->accepted) {
      // A redirect of a load in progress that may not go on.
      load->ended = true;
      browser_->FailEngineLoad(frame, ERR_ABORTED, "net::ERR_ABORTED", url);
    } else {
      const std::string refused_url = url;
      loads.starting.reset();
      browser_->ReportLoadError(frame, ERR_ABORTED, "net::ERR_ABORTED", refused_url);
    }
    return;
  }
  Send("Fetch.continueRequest", answer);
  load->url = url;
  if (!load->accepted) Accept(frame_id);
}

void EnginePage::Accept(const std::string& frame_id) {
  FrameLoads& loads = loads_[frame_id];
  if (!loads.starting) return;
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  // A new load of a frame aborts the one in progress.
  if (loads.current && loads.current->accepted && !loads.current->ended) {
    loads.current->ended = true;
    browser_->AbortLoadForNewOne(frame);
  }
  loads.current = std::move(loads.starting);
  loads.starting.reset();
  loads.current->accepted = true;
  browser_->BeginLoad(frame);
}

bool EnginePage::AskBeforeBrowse(const std::string& frame_id, const std::string& url,
                                 cef_transition_type_t transition, bool is_redirect) {
  FrameImpl* frame = FrameOf(frame_id);
  return frame && browser_->AskBeforeBrowse(frame, url, transition, is_redirect);
}

void EnginePage::OnResponse(CefRefPtr<CefDictionaryValue> params) {
  if (params->GetString("type") != "Document") return;
  const std::string loader_id = params->GetString("loaderId").ToString();
  const int status = params->GetDictionary("response")->GetInt("status");
  for (auto& [frame_id, loads] : loads_) {
    for (std::optional<PageLoad>* load : {&loads.starting, &loads.current}) {
      if (*load && (*load)->loader_id == loader_id) (*load)->http_status = status;
    }
  }
}

void EnginePage::OnCommitted(CefRefPtr<CefDictionaryValue> frame_info) {
  const std::string frame_id = frame_info->GetString("id").ToString();
  const std::string parent_id = frame_info->GetString("parentId").ToString();
  if (parent_id.empty() && frame_id != main_frame_id_) {
    // The main frame has a new id: keep it under the same frame.
    sub_frames_.erase(frame_id);
    main_frame_id_ = frame_id;
  } else if (!parent_id.empty() && !FrameOf(frame_id)) {
    OnFrameAttached(frame_id, parent_id);
  }
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  const std::string loader_id = frame_info->GetString("loaderId").ToString();
  FrameLoads& loads = loads_[frame_id];
  if (frame_info->HasKey("unreachableUrl")) {
    // The engine's error page for a failed load, whose error was reported.
    if (loads.current && loads.current->loader_id == loader_id) loads.current->error_page = true;
    return;
  }
  if (refused_loaders_.count(loader_id)) return;
  if (!(loads.current && loads.current->loader_id == loader_id)) {
    if (!loads.starting || loads.starting->loader_id != loader_id) {
      PageLoad started;
      started.loader_id = loader_id;
      started.transition = frame_id == main_frame_id_ ? TT_LINK : TT_MANUAL_SUBFRAME;
      loads.starting = started;
    }
    Accept(frame_id);
  }
  if (!loads.current) return;
  renderer_gone_ = false;
  if (frame_id == main_frame_id_ && !opener_target_id_.empty()) {
    // A new tab's popup is in front of its opener's engine window by now;
    // an opener that has let the focus go comes back to the front, so that
    // it goes on painting (engine_page_view.cc).
    std::shared_ptr<EnginePage> opener = engine_.PageOfTarget(opener_target_id_);
    opener_target_id_.clear();
    if (opener && GetFocus() != opener->browser_->GetWindowHandle()) opener->Activate();
  }
  if (frame_id == main_frame_id_) {
    // A new document: its own title and draggable regions come from it.
    page_title_.clear();
    if (has_regions_) {
      has_regions_ = false;
      browser_->ReportDraggableRegions({});
    }
  }
  PageLoad& load = *loads.current;
  load.committed = true;
  load.url = FromEngine(frame_info->GetString("url").ToString() +
                        frame_info->GetString("urlFragment").ToString());
  const std::string url = load.url;
  const cef_transition_type_t transition = load.transition;
  CefRefPtr<FrameImpl> committed(frame);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  RefreshHistory([weak, committed, url, transition] {
    if (std::shared_ptr<EnginePage> page = weak.lock()) {
      page->browser_->CommitLoad(committed.get(), url, transition);
      // The engine's title for the new page may have come before it.
      if (committed.get() == page->browser_->main_frame()) page->UpdateTitle();
    }
  });
}

void EnginePage::OnSameDocument(CefRefPtr<CefDictionaryValue> params) {
  FrameImpl* frame = FrameOf(params->GetString("frameId"));
  if (!frame) return;
  CefRefPtr<FrameImpl> changed(frame);
  const std::string url = FromEngine(params->GetString("url").ToString());
  std::weak_ptr<EnginePage> weak = weak_from_this();
  RefreshHistory([weak, changed, url] {
    if (std::shared_ptr<EnginePage> page = weak.lock()) {
      page->browser_->ChangeAddress(changed.get(), url);
      if (changed.get() == page->browser_->main_frame()) page->UpdateTitle();
    }
  });
}

void EnginePage::OnLifecycle(CefRefPtr<CefDictionaryValue> params) {
  if (params->GetString("name") != "load") return;
  const std::string frame_id = params->GetString("frameId").ToString();
  auto& current = loads_[frame_id].current;
  if (!FrameOf(frame_id) || !current ||
      current->loader_id != params->GetString("loaderId").ToString() || !current->committed ||
      current->ended || current->error_page) {
    return;
  }
  current->ended = true;
  EndLoad(frame_id, ERR_NONE, std::string(), current->http_status);
}

void EnginePage::EndLoad(const std::string& frame_id, cef_errorcode_t error_code,
                         const std::string& error_text, int http_status) {
  CefRefPtr<FrameImpl> frame(FrameOf(frame_id));
  const std::string url = loads_[frame_id].current ? loads_[frame_id].current->url : std::string();
  std::weak_ptr<EnginePage> weak = weak_from_this();
  // The engine's history may tell a move only after its commit was
  // reported; by a load's end it surely tells it, and the end reports it.
  RefreshHistory([weak, frame, error_code, error_text, http_status, url] {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (!page) return;
    if (error_code == ERR_NONE) {
      page->browser_->FinishLoad(frame.get(), http_status ? http_status : 200);
      if (frame.get() == page->browser_->main_frame()) page->OnMainFrameLoaded();
    } else {
      page->browser_->FailEngineLoad(frame.get(), error_code, error_text, url);
    }
  });
}

void EnginePage::OnLoadingFailed(CefRefPtr<CefDictionaryValue> params) {
  if (params->GetString("type") != "Document") return;
  const std::string loader_id = params->GetString("requestId").ToString();
  if (refused_loaders_.erase(loader_id)) return;  // reported when it was refused
  for (auto& [frame_id, loads] : loads_) {
    FrameImpl* frame = FrameOf(frame_id);
    if (!frame) continue;
    const std::string error_text = params->GetString("errorText").ToString();
    if (loads.current && loads.current->loader_id == loader_id && !loads.current->ended) {
      loads.current->ended = true;
      if (loads.starting && params->GetBool("canceled")) {
        // Replaced by the load that is starting: the frame goes on loading.
        browser_->AbortLoadForNewOne(frame);
      } else {
        EndLoad(frame_id, NetErrorCodeOf(error_text), error_text, 0);
      }
      return;
    }
    if (loads.starting && loads.starting->loader_id == loader_id) {
      const std::string url = loads.starting->url;
      loads.starting.reset();
      browser_->ReportLoadError(frame, NetErrorCodeOf(error_text), error_text, url);
      return;
    }
  }
}

void EnginePage::OnStoppedLoading(const std::string& frame_id) {
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  // The engine says only that the frame stopped, not which load: a stop
  // that reaches a load before its document is there may belong to the one
  // before it. A load that fails before that is told by its request.
  auto& current = loads_[frame_id].current;
  if (!current || !current->committed || current->ended) return;
  current->ended = true;
  if (!current->error_page) EndLoad(frame_id, ERR_NONE, std::string(), current->http_status);
}

void EnginePage::OnBecameDownload(const std::string& frame_id) {
  FrameImpl* frame = FrameOf(frame_id);
  if (!frame) return;
  // A load whose answer became a download brings no document: it ends as
  // an aborted one, as in CEF, and the frame keeps the page it shows.
  auto& current = loads_[frame_id].current;
  if (!current || current->committed || current->ended) return;
  current->ended = true;
  browser_->FailEngineLoad(frame, ERR_ABORTED, "net::ERR_ABORTED", current->url);
}

void EnginePage::RefreshHistory(std::function<void()> then) {
  held_ = true;
  AskHistory(std::move(then), kHistoryTries);
}

void EnginePage::AskHistory(std::function<void()> then, int tries) {
  std::weak_ptr<EnginePage> weak = weak_from_this();
  Send("Page.getNavigationHistory", Params(),
       [weak, then = std::move(then), tries](CefRefPtr<CefDictionaryValue> result,
                                             const std::string& error) mutable {
         std::shared_ptr<EnginePage> page = weak.lock();
         if (!page || page->closed_) return;
         // Right after a commit that moved the page to another document
         // host, the engine answers that it has no page until the move is
         // done; the events stay held meanwhile, so that none (the page's
         // connection state above all) is taken for the entry being left.
         if (error == kNoActivePage && tries > 1) {
           page->AskHistory(std::move(then), tries - 1);
           return;
         }
         if (error.empty()) page->ApplyHistory(result);
         page->held_ = false;
         then();
         while (!page->held_ && !page->held_events_.empty() && !page->closed_) {
           DevToolsMessage event = std::move(page->held_events_.front());
           page->held_events_.pop_front();
           page->Dispatch(event);
         }
       });
}

void EnginePage::ApplyHistory(CefRefPtr<CefDictionaryValue> history) {
  CefRefPtr<CefListValue> entries = history->GetList("entries");
  if (!entries) return;
  std::vector<std::string> urls;
  history_entries_.clear();
  int index = history->GetInt("currentIndex");
  for (size_t position = 0; position < entries->GetSize(); ++position) {
    CefRefPtr<CefDictionaryValue> entry = entries->GetDictionary(position);
    // The blank page the target started with is no history of the browser.
    if (entry->GetInt("id") == blank_entry_) {
      if (static_cast<int>(position) < index) --index;
      continue;
    }
    urls.push_back(FromEngine(entry->GetString("url").ToString()));
    history_entries_.push_back(entry->GetInt("id"));
  }
  browser_->SetEngineHistory(std::move(urls), index);
  if (arriving_ssl_) {
    browser_->SetVisibleSslState(*arriving_ssl_);
    arriving_ssl_.reset();
  }
}

}  // namespace engine
