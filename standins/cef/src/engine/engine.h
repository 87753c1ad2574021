#ifndef CEF_SRC_ENGINE_ENGINE_H_
#define CEF_SRC_ENGINE_ENGINE_H_

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "include/cef_app.h"
#include "include/cef_browser.h"
#include "include/cef_command_line.h"
#include "src/engine/clipboard_bridge.h"
#include "src/engine/devtools_connection.h"
#include "src/engine/file_url_mapping.h"
#include "src/engine/frame_decoder.h"
#include "src/engine/link_tabs.h"
#include "src/engine/opened_window.h"
#include "src/engine/window_pictures.h"

namespace engine {

class EnginePage;
class EngineDownloads;
class PageSound;

// The switch that names the engine's DevTools endpoint (the browser
// target's ws:// URL). Without it the runtime's browsers are simulated.
inline constexpr char kEngineSwitch[] = "engine-devtools-url";
// The switch that names the pixel helper's shared file (a Windows path).
// With it pages are painted from the helper's pictures of their engine
// windows; without it, from the engine's screencast.
inline constexpr char kPixelsSwitch[] = "engine-pixels";
// The error text of a renderer that went with the engine.
inline constexpr char kEngineGone[] = "the engine has gone";
// The engine's answer to a page's command while its document is moving to
// another host.
inline constexpr char kNoActivePage[] = "Not attached to an active page";

// The real engine behind the runtime's browsers: one DevTools connection to
// a Chromium, one browser context for all pages (one profile), one page
// target per browser. Exists between CefInitialize and CefShutdown when the
// command line names an endpoint. UI thread.
class Engine {
 public:
  // The running engine, or null when the browsers are simulated.
  static Engine* Get();
  // Connects when |command_line| names an endpoint. False (with a reason)
  // when it names one that cannot be used; true otherwise.
  // Pages take |locale| (the settings' locale; empty keeps the engine's own)
  // as their preferred language.
  static bool Start(CefRefPtr<CefCommandLine> command_line, CefRefPtr<CefApp> app,
                    const std::string& locale, std::string* failure);
  static void Stop();

  ~Engine();

  // Sends a command of the browser session or of a page's |session|.
  int Send(const std::string& method, CefRefPtr<CefDictionaryValue> params,
           const std::string& session = std::string(),
           DevToolsConnection::ReplyCallback reply = nullptr);
  bool alive() const { return !connection_->closed() && !dead_; }
  const std::string& browser_context() const { return browser_context_; }
  // The browser target's ws:// URL the engine was reached at.
  const std::string& endpoint() const { return endpoint_; }
  const FileUrlMapping& files() const { return files_; }
  // The engine's user agent and the pages' Accept-Language list; the list is
  // empty when the pages keep the engine's own languages.
  const std::string& user_agent() const { return user_agent_; }
  const std::string& accept_language() const { return accept_language_; }
  const std::string& locale() const { return locale_; }
  CefRefPtr<CefApp> app() const { return app_; }

  // Whether pages are painted from their engine windows' pictures.
  bool paints_windows() const { return pictures_ != nullptr; }
  // A pointer event (a move, a press or release of the mouse's first
  // button) that the pixel helper makes at
  // |point| on the engine's screen, where the protocol's input does not
  // reach (the engine's popup windows). A leave takes the pointer off the
  // popups when it is on one; so does the last popup's going.
  void SendPointer(pixel_file::PointerKind kind, POINT point);
  // The next page window's place on the engine's screen, in its DIP: each
  // page's window has a place of its own, by which its pictures are known.
  POINT NextWindowPlace();
  // Gives |page|'s window |size| (in the engine's screen pixels) through
  // the pixel helper, for a window the protocol cannot resize; nothing
  // before the window's first picture.
  void ResizeWindowOf(const EnginePage& page, SIZE size);
  // The newest picture of |page|'s window, shown or not, if there is one.
  std::shared_ptr<const WindowPicture> WindowOf(const EnginePage& page) const;
  // The popups the engine shows (a <select>'s list): drawn over the page
  // that last had the user's mouse or keyboard.
  std::vector<std::shared_ptr<const WindowPicture>> Popups() const;
  void SetInputPage(std::weak_ptr<EnginePage> page) { input_page_ = std::move(page); }
  bool IsInputPage(const EnginePage* page) const { return input_page_.lock().get() == page; }
  // The page whose view has the keyboard, if any.
  std::shared_ptr<EnginePage> KeyboardPage() const;
  // The page this runtime last made the engine's active one (Activate). The
  // page that was it before is told that its engine window stopped being
  // the active one.
  void SetActivatedPage(std::weak_ptr<EnginePage> page);
  std::shared_ptr<EnginePage> ActivatedPage() const { return activated_page_.lock(); }
  // The pointer moved into |page|: every other page it was in sees it leave
  // first, in the order the pointer went, before anything |page| is sent.
  void OnPointerEntered(const EnginePage& page);

  // Mutes and unmutes pages (page_sound.h).
  PageSound& sound() { return *sound_; }

  // Downloads |url| for |browser|, as its StartDownload asks.
  void StartDownload(CefRefPtr<CefBrowser> browser, const std::string& url);

  // Lets a window a page opened run on and then closes it: the opener's
  // window.open returns, and the engine keeps no page for it.
  void ReleaseWindow(const OpenedWindow& window);

  // Closes a target of the engine, with its window.
  void CloseTarget(const std::string& target_id);

  // Makes a target of the runtime's own (Target.createTarget with
  // |params|): every new target is made here, so that the engine's new
  // pages for links are told apart from the runtime's (link_tabs.h).
  int CreateTarget(CefRefPtr<CefDictionaryValue> params, DevToolsConnection::ReplyCallback reply);
  // A frame of a page asked for a link in a new tab or window.
  void OnLinkRequested(LinkTabs::Request request) { link_tabs_.OnRequested(std::move(request)); }

  // Runs |made| with the id of a new page target (a blank page in a window
  // of its own, in the runtime's browser context), or with nothing when the
  // engine refused or went. The first call takes the target made at start.
  using TargetCallback = std::function<void(const std::string& target_id)>;
  void TakeTarget(TargetCallback made);

  // Pages register once their target exists, and their session once attached.
  void AddTarget(const std::string& target_id, std::weak_ptr<EnginePage> page);
  void AddSession(const std::string& session_id, std::weak_ptr<EnginePage> page);
  void Forget(const std::string& target_id, const std::string& session_id);
  std::shared_ptr<EnginePage> PageOfTarget(const std::string& target_id) const;
  // The page that holds the engine frame |frame_id|.
  std::shared_ptr<EnginePage> PageOfFrame(const std::string& frame_id) const;
 private:
  Engine(std::shared_ptr<DevToolsConnection> connection,
         std::shared_ptr<FrameDecoder> frame_decoder, std::string browser_context,
         CefRefPtr<CefApp> app);
  // The pages' downloads land in a folder of this runtime's: the command
  // that tells the engine, or null when there is no folder.
  CefRefPtr<CefDictionaryValue> SetUpDownloads();
  void MakeTarget(TargetCallback made);
  void OnFirstTarget(const std::string& target_id);
  void OnEvent(const DevToolsMessage& event);
  void OnFrame(const std::string& session, std::shared_ptr<const Bitmap> frame,
               int frames_received);
  void OnClosed();
  // Lets the held pages go on: the runtime's own run and are left to their
  // own sessions, a link's go to the page that asked.
  void Settle(const std::vector<LinkTabs::Outcome>& outcomes);
  void OnWindowPicture(std::uint32_t slot, std::shared_ptr<const WindowPicture> picture);

  std::shared_ptr<DevToolsConnection> connection_;
  std::shared_ptr<FrameDecoder> frame_decoder_;
  std::string browser_context_;
  std::string endpoint_;
  CefRefPtr<CefApp> app_;
  std::string user_agent_;
  std::string accept_language_;
  std::string locale_;
  FileUrlMapping files_;
  std::unique_ptr<EngineDownloads> downloads_;
  std::unique_ptr<PageSound> sound_;
  std::map<std::string, std::weak_ptr<EnginePage>> targets_;
  std::map<std::string, std::weak_ptr<EnginePage>> sessions_;
  bool dead_ = false;
  // Pictures of the engine's windows, by the helper's slot.
  std::unique_ptr<WindowPictures> pictures_;
  // The engine's clipboard made one with the system's, with the pictures.
  std::unique_ptr<ClipboardBridge> clipboard_;
  std::map<std::uint32_t, std::shared_ptr<const WindowPicture>> windows_;
  int window_places_ = 0;
  // The target made at start: asked for, there (its id), taken by a page
  // that waits for it (|first_target_taker_|), or handed over.
  enum class FirstTarget { kAsked, kThere, kTaken, kHandedOver };
  FirstTarget first_target_ = FirstTarget::kAsked;
  std::string first_target_id_;
  TargetCallback first_target_taker_;
  std::weak_ptr<EnginePage> input_page_;
  std::weak_ptr<EnginePage> activated_page_;
  LinkTabs link_tabs_;
  // The pixel helper's pointer was sent onto a popup, and stays there until
  // a release or a leave (else a popup opened later under it would follow
  // it, not the user's pointer).
  bool pointer_on_popup_ = false;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_H_
