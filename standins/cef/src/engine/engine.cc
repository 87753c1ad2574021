/*
 * Runs the program's browsers on an external engine reached over a DevTools connection. Start
 * opens the connection and sends a first round of commands that creates a disposable browser
 * context and holds new pages. It then builds the one Engine, kept in a function-local static, and
 * sends a second round for permissions and downloads; Stop tears the engine down. Connection
 * callbacks reach the engine only through Get, so they do nothing once it has stopped. OnEvent
 * routes session events to the page registered with AddSession, or to downloads, and routes
 * browser-level events by target or frame id. Targets are made through CreateTarget, which tells
 * link_tabs_ of each creation and its result and settles the outcomes that come back.
 */
#include "src/engine/engine.h"

#include <windows.h>

#include <filesystem>
#include <utility>

#include "src/browser_impl.h"
#include "src/engine/engine_downloads.h"
#include "src/engine/engine_page.h"
#include "src/engine/own_temp_folder.h"
#include "src/engine/page_permissions.h"
#include "src/engine/page_sound.h"
#include "src/engine/screencast_frames.h"
#include "src/engine/window_places.h"

namespace engine {
namespace {

// How long start-up waits for each of the engine's first answers.
constexpr int kStartTimeoutMs = 30000;

// The Accept-Language list for |locale|: the locale, then its language alone
// ("tr-TR" gives "tr-TR,tr").
std::string AcceptLanguageOf(const std::string& locale) {
  const size_t dash = locale.find('-');
  // A locale without a dash, or one that begins with a dash, is used as it is: "en" gives "en".
  if (dash == std::string::npos || dash == 0) return locale;
  return locale + "," + locale.substr(0, dash);
}

std::unique_ptr<Engine>& Current() {
  // Null until Start succeeds and again after Stop; Get reports it as it is.
  static std::unique_ptr<Engine> engine;
  return engine;
}

}  // namespace

Engine* Engine::Get() { return Current().get(); }

bool Engine::Start(CefRefPtr<CefCommandLine> command_line, CefRefPtr<CefApp> app,
                   const std::string& locale, std::string* failure) {
  // Without the engine switch nothing starts, and that is not a failure; Get stays null.
  if (!command_line || !command_line->HasSwitch(kEngineSwitch)) return true;
  const std::string url = command_line->GetSwitchValue(kEngineSwitch).ToString();
  std::unique_ptr<PixelFileReader> pixel_file;
  if (command_line->HasSwitch(kPixelsSwitch)) {
    const std::wstring path = command_line->GetSwitchValue(kPixelsSwitch).ToWString();
    // A pixel switch whose file cannot be read fails the start before any connection is made.
    // Without the switch, no window pictures or clipboard bridge are made below.
    pixel_file = PixelFileReader::Open(path);
    if (!pixel_file) {
      *failure = "the engine's pixel file cannot be read";
      return false;
    }
  }
  DevToolsConnection::Sinks sinks;
  // The sinks go through Get rather than capturing an Engine, because they exist before the Engine
  // does and can fire after Stop has reset it.
  sinks.on_event = [](const DevToolsMessage& event) {
    if (Engine* engine = Get()) engine->OnEvent(event);
  };
  sinks.on_closed = [] {
    if (Engine* engine = Get()) engine->OnClosed();
  };
  // The decoder is shared by the frame sink and the Engine, which keeps it until Stop.
  auto frame_decoder = std::make_shared<FrameDecoder>(
      [](const std::string& session, std::shared_ptr<const Bitmap> frame, int frames_received) {
        if (Engine* engine = Get()) engine->OnFrame(session, std::move(frame), frames_received);
      });
  sinks.on_frame = [frame_decoder](ScreencastFrame frame) {
    frame_decoder->Add(std::move(frame));
  };
  std::shared_ptr<DevToolsConnection> connection = DevToolsConnection::Open(url, std::move(sinks));
  if (!connection) {
    *failure = "the engine at " + url + " cannot be reached";
    return false;
  }
  // The start's commands go in two rounds, each sent at once: what needs
  // nothing, then what needs the browser context.
  std::vector<DevToolsConnection::Command> first_round;
  CefRefPtr<CefDictionaryValue> context_params = CefDictionaryValue::Create();
  // The context goes when this connection does, whatever way the program ends.
  context_params->SetBool("disposeOnDetach", true);
  first_round.push_back({"Target.createBrowserContext", context_params});
  CefRefPtr<CefDictionaryValue> discover = CefDictionaryValue::Create();
  discover->SetBool("discover", true);
  first_round.push_back({"Target.setDiscoverTargets", discover});
  // Every new page is attached and held before anything of it runs, so that
  // a window a page opens waits for OnBeforePopup and, when allowed, for its
  // browser's session (Engine::OnEvent).
  CefRefPtr<CefDictionaryValue> pages = CefDictionaryValue::Create();
  pages->SetString("type", "page");
  CefRefPtr<CefDictionaryValue> nothing_else = CefDictionaryValue::Create();
  nothing_else->SetBool("exclude", true);
  CefRefPtr<CefListValue> filter = CefListValue::Create();
  filter->SetDictionary(0, pages);
  filter->SetDictionary(1, nothing_else);
  CefRefPtr<CefDictionaryValue> auto_attach = CefDictionaryValue::Create();
  auto_attach->SetBool("autoAttach", true);
  auto_attach->SetBool("waitForDebuggerOnStart", true);
  auto_attach->SetBool("flatten", true);
  auto_attach->SetList("filter", filter);
  first_round.push_back({"Target.setAutoAttach", auto_attach});
  // The language override goes with a user agent: the engine's own.
  if (!locale.empty()) first_round.push_back({"Browser.getVersion", CefDictionaryValue::Create()});
  std::string error;
  // An empty result is a failure whose reason is in |error|. Otherwise replies come in their
  // commands' order, so first[0] answers createBrowserContext.
  const std::vector<CefRefPtr<CefDictionaryValue>> first =
      connection->CallAll(first_round, kStartTimeoutMs, &error);
  if (first.empty()) {
    connection->Close();
    *failure = "the engine refused to start: " + error;
    return false;
  }
  const std::string context = first[0]->GetString("browserContextId").ToString();
  // Current() holds the engine before MakeTarget and the picture callbacks, so any callback that
  // arrives finds it through Get.
  Current().reset(new Engine(connection, frame_decoder, context, app));
  Current()->endpoint_ = url;
  // The first page's target: the engine takes about a second to make it and
  // start its renderer, which it does now, beside the rest of the start-up.
  Current()->MakeTarget([](const std::string& target_id) {
    if (Engine* engine = Get()) engine->OnFirstTarget(target_id);
  });
  if (pixel_file) {
    // The window pictures and the clipboard bridge feed each other through Get: engine copies go
    // to clipboard_ and system copies go to pictures_. Each callback checks that the other still
    // exists.
    Current()->pictures_ = std::make_unique<WindowPictures>(
        std::move(pixel_file),
        [](std::uint32_t slot, std::shared_ptr<const WindowPicture> picture) {
          if (Engine* engine = Get()) engine->OnWindowPicture(slot, std::move(picture));
        },
        [](const std::optional<std::string>& text) {
          if (Engine* engine = Get(); engine && engine->clipboard_) {
            engine->clipboard_->OnEngineCopy(text);
          }
        });
    Current()->clipboard_ =
        std::make_unique<ClipboardBridge>([](std::optional<std::string_view> text) {
          if (Engine* engine = Get(); engine && engine->pictures_) {
            engine->pictures_->PublishSystemCopy(text);
          }
        });
  }
  if (!locale.empty()) {
    // Browser.getVersion was the fourth command of the first round, and it is sent only with a
    // locale, so first[3] is its reply here.
    Current()->user_agent_ = first[3]->GetString("userAgent").ToString();
    Current()->accept_language_ = AcceptLanguageOf(locale);
    Current()->locale_ = locale;
  }
  std::vector<DevToolsConnection::Command> second_round;
  // What the application's permission handler decides is denied unless it
  // allowed it for an origin, however a page reaches it.
  for (CefRefPtr<CefDictionaryValue> permission : HandlerDecidedPermissions()) {
    CefRefPtr<CefDictionaryValue> deny = CefDictionaryValue::Create();
    deny->SetDictionary("permission", permission);
    deny->SetString("setting", "denied");
    deny->SetString("browserContextId", context);
    second_round.push_back({"Browser.setPermission", deny});
  }
  CefRefPtr<CefDictionaryValue> downloads = Current()->SetUpDownloads();
  if (!downloads) {
    // Stop clears Current() and closes the connection, so after a failed start Get is null again.
    Stop();
    *failure = "the engine refused a download folder";
    return false;
  }
  second_round.push_back({"Browser.setDownloadBehavior", downloads});
  if (connection->CallAll(second_round, kStartTimeoutMs, &error).empty()) {
    Stop();
    *failure = "the engine refused to start: " + error;
    return false;
  }
  return true;
}

CefRefPtr<CefDictionaryValue> Engine::SetUpDownloads() {
  // An empty path means no folder could be made. An empty engine path means the folder cannot be
  // mapped into the engine.
  const std::filesystem::path folder = MakeOwnTempFolder(L"tavrin-engine-downloads");
  if (folder.empty()) return nullptr;
  const std::string engine_folder = files_.ToEnginePath(folder.wstring());
  if (engine_folder.empty()) return nullptr;
  downloads_ = std::make_unique<EngineDownloads>(*this, folder.wstring());
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("behavior", "allowAndName");
  params->SetString("browserContextId", browser_context_);
  params->SetString("downloadPath", engine_folder);
  // With events on, the engine reports downloadWillBegin and downloadProgress, which OnEvent
  // passes to downloads_.
  params->SetBool("eventsEnabled", true);
  return params;
}

void Engine::Stop() {
  // Moving the engine out first makes Get null before any teardown, so callbacks fired during it
  // do nothing. The remaining members go when |engine| leaves scope.
  std::unique_ptr<Engine> engine = std::move(Current());
  if (!engine) return;
  engine->sound_.reset();
  engine->connection_->Close();
  engine->frame_decoder_.reset();
  engine->pictures_.reset();
  engine->clipboard_.reset();
  engine->downloads_.reset();
}

Engine::Engine(std::shared_ptr<DevToolsConnection> connection,
               std::shared_ptr<FrameDecoder> frame_decoder, std::string browser_context,
               CefRefPtr<CefApp> app)
    : connection_(std::move(connection)),
      frame_decoder_(std::move(frame_decoder)),
      browser_context_(std::move(browser_context)),
      app_(app),
      files_(FileUrlMapping::FromWine()),
      sound_(std::make_unique<PageSound>(*this)) {}

Engine::~Engine() = default;

int Engine::Send(const std::string& method, CefRefPtr<CefDictionaryValue> params,
                 const std::string& session, DevToolsConnection::ReplyCallback reply) {
  // After the engine is gone, every command is dropped and 0 is returned, which callers treat as
  // not sent.
  if (dead_) return 0;
  return connection_->Send(method, params, session, std::move(reply));
}

void Engine::StartDownload(CefRefPtr<CefBrowser> browser, const std::string& url) {
  if (!dead_) downloads_->Start(browser, url);
}

void Engine::ReleaseWindow(const OpenedWindow& window) {
  // The held window is first let run and then closed.
  Send("Runtime.runIfWaitingForDebugger", CefDictionaryValue::Create(), window.session_id);
  CloseTarget(window.target_id);
}

void Engine::CloseTarget(const std::string& target_id) {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  params->SetString("targetId", target_id);
  Send("Target.closeTarget", params);
}

void Engine::MakeTarget(TargetCallback made) {
  CefRefPtr<CefDictionaryValue> params = CefDictionaryValue::Create();
  // The page gets its URL once its session is set up, so that nothing of it
  // runs before the router's functions and the interception are in place.
  params->SetString("url", "about:blank");
  params->SetString("browserContextId", browser_context_);
  // Each page in a window of its own: the headless engine stops painting a
  // page of a window once another page is opened in that window, so the
  // interface page would freeze when the first tab opens.
  params->SetBool("newWindow", true);
  const int sent =
      CreateTarget(params, [made](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
        made(error.empty() ? result->GetString("targetId").ToString() : std::string());
      });
  // When Send returns 0 no reply comes, so |made| is answered here with an empty id.
  if (!sent) made(std::string());
}

int Engine::CreateTarget(CefRefPtr<CefDictionaryValue> params,
                         DevToolsConnection::ReplyCallback reply) {
  // Each OnMaking is matched by one OnMade: either in the reply or, when Send returns 0, here at
  // once with an empty id.
  link_tabs_.OnMaking();
  const int sent =
      Send("Target.createTarget", params, std::string(),
           [reply](CefRefPtr<CefDictionaryValue> result, const std::string& error) {
             // The reply checks Get because the engine may have stopped meanwhile. It settles
             // link_tabs_ before the caller's own reply runs.
             if (Engine* engine = Get()) {
               engine->Settle(engine->link_tabs_.OnMade(
                   error.empty() ? result->GetString("targetId").ToString() : std::string()));
             }
             if (reply) reply(result, error);
           });
  if (!sent) Settle(link_tabs_.OnMade(std::string()));
  return sent;
}

void Engine::Settle(const std::vector<LinkTabs::Outcome>& outcomes) {
  for (const LinkTabs::Outcome& outcome : outcomes) {
    const OpenedWindow& window = outcome.window;
    // A window opened for a frame's link request goes to the page holding that frame. When no live
    // page has the frame, it is let run and closed.
    if (outcome.request) {
      std::shared_ptr<EnginePage> page = PageOfFrame(outcome.request->frame_id);
      if (page) {
        page->OnLinkOpened(window, *outcome.request);
      } else {
        ReleaseWindow(window);
      }
      continue;
    }
    // The runtime's own pages attach sessions of their own, so this one lets
    // them run and goes.
    Send("Runtime.runIfWaitingForDebugger", CefDictionaryValue::Create(), window.session_id);
    CefRefPtr<CefDictionaryValue> detach = CefDictionaryValue::Create();
    detach->SetString("sessionId", window.session_id);
    Send("Target.detachFromTarget", detach);
  }
}

void Engine::TakeTarget(TargetCallback made) {
  // kTaken means it was asked for before it was made, so the taker waits for OnFirstTarget; kThere
  // hands over the made id at once. After a hand-over, every call makes a new target.
  switch (first_target_) {
    case FirstTarget::kAsked:
      first_target_taker_ = std::move(made);
      first_target_ = FirstTarget::kTaken;
      return;
    case FirstTarget::kThere:
      first_target_ = FirstTarget::kHandedOver;
      made(first_target_id_);
      return;
    case FirstTarget::kTaken:
    case FirstTarget::kHandedOver:
      MakeTarget(std::move(made));
      return;
  }
}

void Engine::OnFirstTarget(const std::string& target_id) {
  if (first_target_ == FirstTarget::kTaken) {
    first_target_ = FirstTarget::kHandedOver;
    // The taker is cleared before it runs, so a TakeTarget made from inside it makes a new target.
    TargetCallback taker = std::move(first_target_taker_);
    first_target_taker_ = nullptr;
    taker(target_id);
    return;
  }
  // Without a target the first page makes its own.
  first_target_id_ = target_id;
  // A failed creation (empty id) goes straight to kHandedOver, so the next TakeTarget makes a
  // target rather than handing out an empty one.
  first_target_ = target_id.empty() ? FirstTarget::kHandedOver : FirstTarget::kThere;
}

void Engine::AddTarget(const std::string& target_id, std::weak_ptr<EnginePage> page) {
  // Pages are held weakly; a repeated id replaces the earlier page.
  targets_[target_id] = std::move(page);
}

void Engine::AddSession(const std::string& session_id, std::weak_ptr<EnginePage> page) {
  sessions_[session_id] = std::move(page);
}

void Engine::Forget(const std::string& target_id, const std::string& session_id) {
  targets_.erase(target_id);
  sessions_.erase(session_id);
}

std::shared_ptr<EnginePage> Engine::PageOfTarget(const std::string& target_id) const {
  const auto found = targets_.find(target_id);
  // An unknown id and a destroyed page both give null.
  return found == targets_.end() ? nullptr : found->second.lock();
}

std::shared_ptr<EnginePage> Engine::PageOfFrame(const std::string& frame_id) const {
  // Searches every live page in turn and returns the first that holds the frame.
  for (const auto& [target, weak] : targets_) {
    if (std::shared_ptr<EnginePage> page = weak.lock(); page && page->HasFrame(frame_id)) {
      return page;
    }
  }
  return nullptr;
}

void Engine::OnEvent(const DevToolsMessage& event) {
  // An event of an unknown session goes to downloads_. An event of a destroyed page is dropped.
  if (!event.session.empty()) {
    const auto found = sessions_.find(event.session);
    if (found == sessions_.end()) {
      downloads_->OnSessionEvent(event);
      return;
    }
    if (std::shared_ptr<EnginePage> page = found->second.lock()) page->OnEvent(event);
    return;
  }
  // Only attachments still waiting for the debugger are pages held by auto-attach; other
  // attachments are ignored.
  if (event.method == "Target.attachedToTarget" && event.params->GetBool("waitingForDebugger")) {
    // A new page, held (the runtime's own attachments are told too, and do
    // not wait). A window a page opened (which the engine's popup blocker
    // let through) goes to the opener's page in the order of its own
    // events; a page without an opener is the runtime's own or a link's.
    CefRefPtr<CefDictionaryValue> info = event.params->GetDictionary("targetInfo");
    const OpenedWindow window{info->GetString("targetId").ToString(),
                              event.params->GetString("sessionId").ToString()};
    if (std::shared_ptr<EnginePage> opener = PageOfTarget(info->GetString("openerId"))) {
      opener->OnEvent(event);
      return;
    }
    Settle(link_tabs_.OnHeld(window));
  } else if (event.method == "Target.targetCreated") {
    sound_->OnTargetCreated(event.params->GetDictionary("targetInfo"));
  } else if (event.method == "Target.targetInfoChanged") {
    CefRefPtr<CefDictionaryValue> info = event.params->GetDictionary("targetInfo");
    if (std::shared_ptr<EnginePage> page = PageOfTarget(info->GetString("targetId"))) {
      page->OnTargetInfo(info);
    }
  } else if (event.method == "Browser.downloadWillBegin") {
    // The page hears it among its own events: a navigation of its that
    // became this download ends its load.
    if (std::shared_ptr<EnginePage> page = PageOfFrame(event.params->GetString("frameId"))) {
      page->OnEvent(event);
    }
    downloads_->OnWillBegin(event.params);
  } else if (event.method == "Browser.downloadProgress") {
    downloads_->OnProgress(event.params);
  } else if (event.method == "Target.targetCrashed") {
    if (std::shared_ptr<EnginePage> page = PageOfTarget(event.params->GetString("targetId"))) {
      const std::string status = event.params->GetString("status").ToString();
      // "killed" and "oom" map to their own statuses; any other status counts as a crash. The raw
      // status is passed on too.
      page->OnRendererGone(status == "killed" ? TS_PROCESS_WAS_KILLED
                           : status == "oom"  ? TS_PROCESS_OOM
                                              : TS_PROCESS_CRASHED,
                           event.params->GetInt("errorCode"), status);
    }
  }
}

void Engine::OnFrame(const std::string& session, std::shared_ptr<const Bitmap> frame,
                     int frames_received) {
  const auto found = sessions_.find(session);
  // Frames of unknown sessions are dropped.
  if (found == sessions_.end()) return;
  if (std::shared_ptr<EnginePage> page = found->second.lock()) {
    page->OnScreencastFrame(std::move(frame), frames_received);
  }
}

std::shared_ptr<EnginePage> Engine::KeyboardPage() const {
  // The page whose browser window has the focus; null when no window of this thread has it or none
  // of the pages owns it.
  const HWND focus = GetFocus();
  for (const auto& [target, weak] : targets_) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (page && focus && page->browser()->GetWindowHandle() == focus) return page;
  }
  return nullptr;
}

void Engine::SetActivatedPage(std::weak_ptr<EnginePage> page) {
  std::shared_ptr<EnginePage> before = activated_page_.lock();
  activated_page_ = std::move(page);
  // Only a live previous page that differs from the new one is deactivated; setting the same page
  // again does nothing.
  if (before && before != activated_page_.lock()) before->OnDeactivated();
}

void Engine::OnPointerEntered(const EnginePage& entered) {
  for (const auto& [target, weak] : targets_) {
    std::shared_ptr<EnginePage> page = weak.lock();
    // Every other live page is told that the pointer left it.
    if (page && page.get() != &entered) page->OnPointerLeft();
  }
}

// Each call takes the next place in turn.
POINT Engine::NextWindowPlace() { return WindowPlace(window_places_++); }

std::shared_ptr<const WindowPicture> Engine::WindowOf(const EnginePage& page) const {
  for (const auto& [slot, picture] : windows_) {
    // Windows are searched in slot order; the first page window at a position this page shows
    // wins.
    if (picture->kind == pixel_file::kPageWindow && page.ShowsWindowAt(picture->x, picture->y)) {
      return picture;
    }
  }
  return nullptr;
}

void Engine::ResizeWindowOf(const EnginePage& page, SIZE size) {
  const std::shared_ptr<const WindowPicture> picture = WindowOf(page);
  // Nothing happens without a pixel file, without the page's window, or for a width or height of
  // zero or less.
  if (!pictures_ || !picture || size.cx <= 0 || size.cy <= 0) return;
  pictures_->ResizeWindow(picture->x, picture->y, static_cast<std::uint32_t>(size.cx),
                          static_cast<std::uint32_t>(size.cy));
}

std::vector<std::shared_ptr<const WindowPicture>> Engine::Popups() const {
  std::vector<std::shared_ptr<const WindowPicture>> popups;
  for (const auto& [slot, picture] : windows_) {
    if (picture->kind == pixel_file::kPopupWindow) popups.push_back(picture);
  }
  return popups;
}

void Engine::SendPointer(pixel_file::PointerKind kind, POINT point) {
  // A leave goes out only while the pointer is on a popup. Any kind but a leave or a release sets
  // that state, so after a release the following leave is dropped.
  if (!pictures_ || (kind == pixel_file::kLeave && !pointer_on_popup_)) return;
  pointer_on_popup_ = kind != pixel_file::kLeave && kind != pixel_file::kRelease;
  pictures_->SendPointer(kind, point.x, point.y);
}

void Engine::OnWindowPicture(std::uint32_t slot, std::shared_ptr<const WindowPicture> picture) {
  // Decided before the slot changes, so a popup's removal (kNoWindow in a slot that held a popup)
  // still counts as a popup change.
  const bool popup = picture->kind == pixel_file::kPopupWindow ||
                     (windows_.contains(slot) && windows_[slot]->kind == pixel_file::kPopupWindow);
  if (picture->kind == pixel_file::kNoWindow) {
    windows_.erase(slot);
  } else {
    windows_[slot] = picture;
  }
  if (popup) {
    // Once the last popup is gone, a leave clears the pointer's popup state.
    if (Popups().empty()) SendPointer(pixel_file::kLeave, {});
    if (std::shared_ptr<EnginePage> page = input_page_.lock()) page->OnPopupChanged();
    return;
  }
  if (picture->kind != pixel_file::kPageWindow) return;
  // A page window's picture goes to every live page that shows its position.
  for (const auto& [target, weak] : targets_) {
    std::shared_ptr<EnginePage> page = weak.lock();
    if (page && page->ShowsWindowAt(picture->x, picture->y)) page->OnWindowPicture(picture);
  }
}

void Engine::OnClosed() {
  // Every page's renderer is gone with the engine, and so are its downloads.
  dead_ = true;
  downloads_->OnEngineGone();
  // The pages are gathered first, so that any changes to targets_ made while a page handles its
  // end do not disturb the loop.
  std::vector<std::shared_ptr<EnginePage>> pages;
  for (const auto& [target, weak] : targets_) {
    if (std::shared_ptr<EnginePage> page = weak.lock()) pages.push_back(page);
  }
  for (const auto& page : pages) {
    page->OnRendererGone(TS_ABNORMAL_TERMINATION, 0, kEngineGone);
  }
}

}  // namespace engine
