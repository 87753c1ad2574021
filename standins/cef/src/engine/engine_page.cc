#include "src/engine/engine_page.h"

#include <utility>

#include "src/browser_impl.h"
#include "src/engine/engine.h"
#include "src/engine/engine_script_context.h"
#include "src/engine/page_sound.h"
#include "src/engine/page_drop_target.h"
#include "src/engine/popup_request.h"
#include "src/engine/security_state.h"
#include "src/runtime_tasks.h"

namespace engine {

namespace {

CefRefPtr<CefDictionaryValue> Params() { return CefDictionaryValue::Create(); }

}  // namespace

EnginePage::EnginePage(BrowserImpl* browser, Engine& engine) : browser_(browser), engine_(engine) {}

EnginePage::~EnginePage() = default;

void EnginePage::Open() {
  std::weak_ptr<EnginePage> weak = weak_from_this();
  drop_target_ = std::make_unique<DropTargetRegistration>(browser_->GetWindowHandle(), weak);
  if (!engine_.alive()) {
    // The engine has gone: the page never gets a renderer.
    PostRuntimeTask([weak] {
      if (std::shared_ptr<EnginePage> page = weak.lock()) {
        page->OnRendererGone(TS_ABNORMAL_TERMINATION, 0, kEngineGone);
      }
    });
    return;
  }
  engine_.TakeTarget([weak](const std::string& target_id) {
    if (std::shared_ptr<EnginePage> page = weak.lock()) {
      page->Attach(target_id);
    } else if (Engine* engine = Engine::Get(); engine && !target_id.empty()) {
      // The browser closed and went before its target was there.
      engine->CloseTarget(target_id);
    }
  });
}

void EnginePage::Adopt(const OpenedWindow& window) {
  adopted_ = true;
  opener_target_id_ = window.opener_target_id;
  TakeTarget(window.target_id);
  OnAttached(window.session_id);
}

void EnginePage::TakeTarget(const std::string& target_id) {
  target_id_ = target_id;
  main_frame_id_ = target_id;  // a page target's main frame has the target's id
  engine_.AddTarget(target_id_, weak_from_this());
  if (browser_->IsAudioMuted()) engine_.sound().SetMuted(target_id_, true);
}

void EnginePage::SetAudioMuted(bool muted) {
  if (!target_id_.empty()) engine_.sound().SetMuted(target_id_, muted);
}

void EnginePage::Attach(const std::string& target_id) {
  if (target_id.empty()) return;
  if (closed_) {
    // The browser closed before its target was there.
    engine_.CloseTarget(target_id);
    return;
  }
  TakeTarget(target_id);
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("targetId", target_id_);
  params->SetBool("flatten", true);
  std::weak_ptr<EnginePage> weak = weak_from_this();
  engine_.Send("Target.attachToTarget", params, std::string(),
               [weak](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
                 std::shared_ptr<EnginePage> page = weak.lock();
                 if (page && error.empty()) page->OnAttached(result->GetString("sessionId"));
               });
}

void EnginePage::OnAttached(const std::string& session_id) {
  if (closed_ || session_id.empty()) return;
  session_id_ = session_id;
  engine_.AddSession(session_id_, weak_from_this());
  SetUpSession();
  if (adopted_) {
    // The engine held the page until now: its own load goes on under the
    // runtime's eyes, and the session is ready for it at once (a new
    // window without an opener has no renderer to answer before its load
    // is let go).
    SendNow("Runtime.runIfWaitingForDebugger", Params());
    OnReady();
    return;
  }
  // The session is ready once the page's renderer has answered after its
  // set-up: a navigation sent earlier could start before the page reports
  // its events.
  std::weak_ptr<EnginePage> weak = weak_from_this();
  CefRefPtr<CefDictionaryValue> probe = Params();
  probe->SetString("expression", "0");
  SendNow("Runtime.evaluate", probe, [weak](CefRefPtr<CefDictionaryValue>, const std::string&) {
    if (std::shared_ptr<EnginePage> page = weak.lock()) page->OnReady();
  });
}

void EnginePage::OnReady() {
  if (closed_) return;
  if (!adopted_) {
    // The history holds only the blank page the target started with.
    std::weak_ptr<EnginePage> weak = weak_from_this();
    SendNow("Page.getNavigationHistory", Params(),
            [weak](CefRefPtr<CefDictionaryValue> history, const std::string&) {
              std::shared_ptr<EnginePage> page = weak.lock();
              CefRefPtr<CefListValue> entries = history->GetList("entries");
              if (page && entries && entries->GetSize() == 1) {
                page->blank_entry_ = entries->GetDictionary(0)->GetInt("id");
              }
            });
  }
  if (engine_.paints_windows()) {
    // The page's commands, its first load among them, wait until its window
    // has the view's place and size (OnWindowPlaced).
    StartWindow();
    return;
  }
  ready_ = true;
  StartScreencast();
  SendPending();
}

void EnginePage::SendPending() {
  std::vector<PendingCommand> pending = std::move(pending_);
  for (PendingCommand& command : pending) {
    Send(command.method, command.params, std::move(command.reply));
  }
}

void EnginePage::SetUpSession() {
  SendNow("Page.enable", Params());
  CefRefPtr<CefDictionaryValue> lifecycle = Params();
  lifecycle->SetBool("enabled", true);
  SendNow("Page.setLifecycleEventsEnabled", lifecycle);
  SendNow("Runtime.enable", Params());
  SendNow("Network.enable", Params());
  SendNow("Security.enable", Params());
  if (!engine_.accept_language().empty()) {
    // The page's languages (navigator.languages, Accept-Language) are the
    // runtime's locale, as the settings ask.
    CefRefPtr<CefDictionaryValue> language = Params();
    language->SetString("userAgent", engine_.user_agent());
    language->SetString("acceptLanguage", engine_.accept_language());
    SendNow("Emulation.setUserAgentOverride", language);
    // And so is the default of their formatting (Intl, toLocaleString), the
    // runtime's own locale as for any page of the real runtime.
    CefRefPtr<CefDictionaryValue> formatting = Params();
    formatting->SetString("locale", engine_.locale());
    SendNow("Emulation.setLocaleOverride", formatting);
  }
  // Nothing here tells the engine where the machine is: a page that may
  // know its position learns at once that none is available, as on a
  // desktop whose location services are off, instead of waiting for good.
  SendNow("Emulation.setGeolocationOverride", Params());
  // Every document request waits for OnBeforeBrowse.
  CefRefPtr<CefDictionaryValue> pattern = Params();
  pattern->SetString("urlPattern", "*");
  pattern->SetString("resourceType", "Document");
  pattern->SetString("requestStage", "Request");
  CefRefPtr<CefListValue> patterns = CefListValue::Create();
  patterns->SetDictionary(0, pattern);
  CefRefPtr<CefDictionaryValue> fetch = Params();
  fetch->SetList("patterns", patterns);
  SendNow("Fetch.enable", fetch);
  // A page's file chooser is the runtime's to show.
  CefRefPtr<CefDictionaryValue> chooser = Params();
  chooser->SetBool("enabled", true);
  SendNow("Page.setInterceptFileChooserDialog", chooser);
  AddPageScripts();
}

void EnginePage::Activate() {
  if (target_id_.empty()) return;
  CefRefPtr<CefDictionaryValue> params = Params();
  params->SetString("targetId", target_id_);
  engine_.Send("Target.activateTarget", params);
  engine_.SetActivatedPage(weak_from_this());
}

void EnginePage::Close() {
  if (closed_) return;
  closed_ = true;
  drop_target_.reset();
  OnContextsCleared();
  held_events_.clear();
  pending_.clear();
  if (target_id_.empty()) return;
  engine_.CloseTarget(target_id_);
  engine_.Forget(target_id_, session_id_);
}

void EnginePage::Send(
    const std::string& method, CefRefPtr<CefDictionaryValue> params,
    std::function<void(CefRefPtr<CefDictionaryValue>, const std::string&)> reply) {
  if (closed_) return;
  if (!ready_) {
    pending_.push_back({method, params, std::move(reply)});
    return;
  }
  SendNow(method, params, std::move(reply));
}

void EnginePage::SendNow(
    const std::string& method, CefRefPtr<CefDictionaryValue> params,
    std::function<void(CefRefPtr<CefDictionaryValue>, const std::string&)> reply) {
  if (!closed_) engine_.Send(method, params, session_id_, std::move(reply));
}

void EnginePage::OnEvent(const DevToolsMessage& event) {
  if (closed_) return;
  // The pictures of the page's window follow its dialogs in the order the
  // engine reported them among its other messages, even while the page's
  // events wait.
  if (event.method == "Page.javascriptDialogOpening") {
    OnDialogOpened();
  } else if (event.method == "Page.javascriptDialogClosed") {
    OnDialogClosed();
  }
  if (held_) {
    held_events_.push_back(event);
    return;
  }
  Dispatch(event);
}

void EnginePage::Dispatch(const DevToolsMessage& event) {
  const std::string& method = event.method;
  CefRefPtr<CefDictionaryValue> params = event.params;
  if (method == "Page.frameAttached") {
    OnFrameAttached(params->GetString("frameId"), params->GetString("parentFrameId"));
  } else if (method == "Page.frameDetached") {
    // A frame swapped into another process stays the same frame.
    if (params->GetString("reason") != "swap") OnFrameDetached(params->GetString("frameId"));
  } else if (method == "Page.frameStartedNavigating") {
    OnNavigationStarted(params);
  } else if (method == "Fetch.requestPaused") {
    OnRequestPaused(params);
  } else if (method == "Network.responseReceived") {
    OnResponse(params);
  } else if (method == "Page.frameNavigated") {
    OnCommitted(params->GetDictionary("frame"));
  } else if (method == "Page.navigatedWithinDocument") {
    OnSameDocument(params);
  } else if (method == "Page.lifecycleEvent") {
    OnLifecycle(params);
  } else if (method == "Network.loadingFailed") {
    OnLoadingFailed(params);
  } else if (method == "Page.frameStoppedLoading") {
    OnStoppedLoading(params->GetString("frameId"));
  } else if (method == "Browser.downloadWillBegin") {
    OnBecameDownload(params->GetString("frameId"));
  } else if (method == "Runtime.executionContextCreated") {
    OnContextCreated(params->GetDictionary("context"));
  } else if (method == "Runtime.executionContextDestroyed") {
    OnContextDestroyed(params->GetInt("executionContextId"));
  } else if (method == "Runtime.executionContextsCleared") {
    OnContextsCleared();
  } else if (method == "Runtime.bindingCalled") {
    OnBindingCalled(params);
  } else if (method == "Security.visibleSecurityStateChanged") {
    const cef_test::SslState state = SslStateOf(params->GetDictionary("visibleSecurityState"));
    // While the main frame's next page is on its way, the state may already
    // be that page's: it goes to the entry the page commits (ApplyHistory),
    // never to the entry being left. So does a state that comes before the
    // browser has any entry.
    if (loads_[main_frame_id_].starting || !browser_->SetVisibleSslState(state)) {
      arriving_ssl_ = state;
    }
  } else if (method == "Page.windowOpen") {
    // Reported for every window.open, also those the engine's popup blocker
    // stops; the engine's new window says which got through. A window the
    // page asked about is its next window.open.
    window_open_ = params->Copy(false);
    window_open_allowance_ = std::move(asked_popup_);
    asked_popup_.reset();
  } else if (method == "Page.frameRequestedNavigation") {
    // A link sent into a new tab or window: the engine's new page for it
    // comes without an opener (link_tabs.h).
    if (const auto disposition =
            LinkTabs::DispositionOf(params->GetString("disposition").ToString())) {
      engine_.OnLinkRequested({params->GetString("frameId").ToString(),
                               params->GetString("url").ToString(), *disposition});
    }
  } else if (method == "Target.attachedToTarget") {
    OnWindowOpened({params->GetDictionary("targetInfo")->GetString("targetId").ToString(),
                    params->GetString("sessionId").ToString(), target_id_});
  } else if (method == "Page.javascriptDialogOpening") {
    OnDialogOpening(params);
  } else if (method == "Page.fileChooserOpened") {
    OnFileChooserOpened(params);
  }
}

void EnginePage::OnWindowOpened(const OpenedWindow& window) {
  // The engine's window for the page's latest window.open (a page's opens
  // run one at a time, and one that was stopped opens nothing), held until
  // the browser decides: an allowed popup's browser adopts it, else it goes.
  // The blank window that spends a denied popup's gesture goes unasked.
  CefRefPtr<CefDictionaryValue> params = std::move(window_open_);
  window_open_ = nullptr;
  std::optional<PopupAllowance> allowance = std::move(window_open_allowance_);
  window_open_allowance_.reset();
  if (!params || IsSpentWindow(params->GetString("windowName").ToString())) {
    engine_.ReleaseWindow(window);
    return;
  }
  if (allowance && allowance->url == FromEngine(params->GetString("url").ToString())) {
    // The handler allowed it when the page asked.
    if (!browser_->MakePopup(*allowance, window)) engine_.ReleaseWindow(window);
    return;
  }
  std::vector<std::string> window_features;
  CefRefPtr<CefListValue> list = params->GetList("windowFeatures");
  for (size_t i = 0; list && i < list->GetSize(); ++i) {
    window_features.push_back(list->GetString(i).ToString());
  }
  const PopupRequest request = PopupRequestOf(window_features);
  std::string name = params->GetString("windowName").ToString();
  if (name == "_blank") name.clear();
  if (!browser_->RequestPopup(FromEngine(params->GetString("url").ToString()), request.disposition,
                              params->GetBool("userGesture"), name, request.features, window)) {
    engine_.ReleaseWindow(window);
  }
}

void EnginePage::OnLinkOpened(const OpenedWindow& window, const LinkTabs::Request& request) {
  // The engine loads a link's new page before anything of it can be held,
  // so its browser cannot adopt it as a popup's does: the page goes, and an
  // allowed popup's browser loads the link itself (a link's new page has no
  // opener to lose).
  engine_.ReleaseWindow(window);
  browser_->OpenUrlFromTab(FromEngine(request.url), request.disposition);
}

void EnginePage::OnTargetInfo(CefRefPtr<CefDictionaryValue> info) {
  if (closed_) return;
  target_title_ = info->GetString("title").ToString();
  target_url_ = FromEngine(info->GetString("url").ToString());
  UpdateTitle();
}

void EnginePage::UpdateTitle() {
  // The document's own title; without one, the engine's title for the page,
  // which names its address. A title is told only after the address of its
  // page: the engine tells the target's new title and address before the
  // page's commit is reported (the commit calls this again).
  const bool target_shown = target_url_ == browser_->main_frame()->url();
  if (page_title_.empty() && !target_shown) return;
  const std::string& title = page_title_.empty() ? target_title_ : page_title_;
  if (title != browser_->title()) browser_->SetTitle(title);
}

void EnginePage::OnRendererGone(cef_termination_status_t status, int error_code,
                                const std::string& error_text) {
  if (closed_ || renderer_gone_) return;
  renderer_gone_ = true;
  OnContextsCleared();
  browser_->CrashRenderer(status, error_code, error_text);
}

std::string EnginePage::ToEngine(const std::string& url) const {
  return engine_.files().ToEngine(url);
}

std::string EnginePage::FromEngine(const std::string& url) const {
  return engine_.files().FromEngine(url);
}

}  // namespace engine
