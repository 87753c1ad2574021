#ifndef CEF_SRC_ENGINE_ENGINE_PAGE_H_
#define CEF_SRC_ENGINE_ENGINE_PAGE_H_

#include <windows.h>

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "include/cef_values.h"
#include "include/internal/cef_types_browser.h"
#include "include/internal/cef_types_content.h"
#include "include/internal/cef_types_geometry.h"
#include "include/test/cef_test_navigation.h"
#include "src/bitmap.h"
#include "src/drag_data_impl.h"
#include "src/engine/click_counter.h"
#include "src/engine/devtools_message.h"
#include "src/engine/link_tabs.h"
#include "src/engine/opened_window.h"
#include "src/engine/page_navigation.h"
#include "src/engine/page_popups.h"
#include "src/engine/page_tooltip.h"
#include "src/engine/page_window_pictures.h"
#include "src/popup_allowance.h"

class BrowserImpl;
class FrameImpl;

namespace engine {

class DropTargetRegistration;
class Engine;
class EngineScriptContext;
struct WindowPicture;

// One browser's page in the engine: its target and session, and the
// translation of the engine's events into the browser's handler calls, in
// the order CEF makes them. Created and used on the UI thread; the browser
// owns it and outlives it.
//
// The class is split by concern: engine_page.cc (the target's life and
// commands), engine_page_loads.cc (navigation and loads),
// engine_page_scripts.cc (script contexts, the router's page side, script
// runs), engine_page_view.cc (frames, size, input and focus),
// engine_page_devtools.cc (DevTools) and engine_page_drops.cc (drops from
// other programs).
class EnginePage : public std::enable_shared_from_this<EnginePage> {
 public:
  // How a load was asked for by the browser.
  enum class LoadKind { kLoad, kBack, kForward, kReload, kReloadIgnoreCache };

  EnginePage(BrowserImpl* browser, Engine& engine);
  ~EnginePage();
  EnginePage(const EnginePage&) = delete;
  EnginePage& operator=(const EnginePage&) = delete;

  // Opens the page's target; loads asked for meanwhile wait for it.
  void Open();
  // Takes the engine's page for a window another page opened, which loads
  // what its opener asked for once the session is set up.
  void Adopt(const OpenedWindow& window);
  // The browser closes: the target goes.
  void Close();

  // Loads, asked for by the browser (program URLs).
  void Navigate(FrameImpl* frame, const std::string& url, LoadKind kind);
  void GoToOffset(int offset);
  void Reload(bool ignore_cache);
  void StopLoad();
  void ExecuteJavaScript(FrameImpl* frame, const std::string& code);
  // Evaluates |expression| in the main world of |frame| and hands over its
  // value as JSON, or nothing when it threw or the page is gone (tests).
  void Evaluate(FrameImpl* frame, const std::string& expression,
                std::function<void(std::optional<std::string>)> done);

  // Events of the page's session, and what the browser session says of it.
  void OnEvent(const DevToolsMessage& event);
  // The engine opened |window| for a link of the page's that |request| sent
  // into a new tab or window.
  void OnLinkOpened(const OpenedWindow& window, const LinkTabs::Request& request);
  void OnTargetInfo(CefRefPtr<CefDictionaryValue> info);
  // The engine went away, or the page's renderer did.
  void OnRendererGone(cef_termination_status_t status, int error_code,
                      const std::string& error_text);

  // The render widget's messages: true when the page took |message| (then
  // |result| is the answer), false when the window goes on with it.
  bool HandleWindowMessage(HWND window, UINT message, WPARAM wparam, LPARAM lparam,
                           LRESULT* result);
  // The render widget took the keyboard or let it go.
  void OnKeyboardFocus(bool focused);
  // Mutes or unmutes the page's sound in the engine; a page whose target
  // is not there yet takes the browser's setting once it is.
  void SetAudioMuted(bool muted);
  // Leaves the page's fullscreen; the page reports it.
  void ExitFullscreen();
  // Zooms the page as a desktop browser does: the layout in CSS pixels
  // 1.2^|level| times as large (engine_page_view.cc).
  void SetZoomLevel(double level);
  // A frame of the page, decoded (null when it could not be), standing for
  // |frames_received| frames of the engine (those the decoder dropped for it
  // included).
  void OnScreencastFrame(std::shared_ptr<const Bitmap> frame, int frames_received);
  // The engine's window of the page has a new picture (pixel path).
  void OnWindowPicture(std::shared_ptr<const WindowPicture> picture);
  // A popup the engine shows over the page changed.
  void OnPopupChanged();
  // The page's engine window stopped being the active one, which blurs the
  // page (engine_page_pointer_focus.cc).
  void OnDeactivated() { blurred_since_pointer_input_ = true; }
  // The pointer went into another page: the page sees it leave, if it was
  // in it.
  void OnPointerLeft();
  // Whether the page's engine window is the one at |x|,|y| (pixels of the
  // engine's screen).
  bool ShowsWindowAt(int x, int y) const;
  // Frames of the page painted so far (tests and benchmarks).
  int frames_shown() const { return frames_shown_; }
  // The colour (0xRRGGBB) at |x|,|y| (DIP of the view) in the newest picture
  // of the page's engine window, shown or not (pixel path, tests).
  std::optional<unsigned> NewestWindowColourAt(int x, int y) const;

  const std::string& target_id() const { return target_id_; }
  bool HasFrame(const std::string& engine_frame_id) const;
  BrowserImpl* browser() const { return browser_; }
  // Runs |code| in the script context |context_id| of the page.
  void RunInContext(int context_id, const std::string& code);
  // An editing command of |frame| ("undo", "redo", "cut", "copy", "paste",
  // "delete", "selectAll"), done in the page; copied and pasted text goes
  // through the system clipboard (engine_page_editing.cc).
  void Edit(FrameImpl* frame, const std::string& command);

  // DevTools (engine_page_devtools.cc): the URL of the engine's own DevTools
  // front end attached to this page, empty before the page's target exists;
  // and the element at |point| (DIP of the view) selected in |front_end|,
  // the page that shows that front end, once it has loaded.
  std::string DevToolsFrontEndUrl() const;
  void InspectElementIn(EnginePage& front_end, const CefPoint& point) const;

  // Drags from other programs (engine_page_drops.cc): a drag event of the
  // engine ("dragEnter", "dragOver", "drop", "dragCancel") at |point|
  // (screen pixels) carrying |contents|, the drag allowing |operations|
  // (CEF's mask), with the keys of |keys| (MK_* flags) held.
  void SendDrag(const char* type, POINTL point, const DragContents& contents, int operations,
                DWORD keys);

 private:
  struct PendingCommand {
    std::string method;
    CefRefPtr<CefDictionaryValue> params;
    std::function<void(CefRefPtr<CefDictionaryValue>, const std::string&)> reply;
  };

  // engine_page.cc
  void Attach(const std::string& target_id);
  // The page's target is known: it is registered, and muted when the
  // browser was muted before.
  void TakeTarget(const std::string& target_id);
  void OnAttached(const std::string& session_id);
  void SetUpSession();
  void OnReady();
  // Sends the commands that waited for the session to be ready.
  void SendPending();
  // Brings the page's target to the front of its engine window; on the
  // pixel path the engine also makes its window the active one.
  void Activate();
  // Sends a command of the page's session once it is ready; SendNow sends
  // it at once (the session's own set-up).
  void Send(const std::string& method, CefRefPtr<CefDictionaryValue> params,
            std::function<void(CefRefPtr<CefDictionaryValue>, const std::string&)> reply = nullptr);
  void SendNow(
      const std::string& method, CefRefPtr<CefDictionaryValue> params,
      std::function<void(CefRefPtr<CefDictionaryValue>, const std::string&)> reply = nullptr);
  void Dispatch(const DevToolsMessage& event);
  // The engine opened |window| for the page.
  void OnWindowOpened(const OpenedWindow& window);
  std::string ToEngine(const std::string& url) const;
  std::string FromEngine(const std::string& url) const;
  void UpdateTitle();

  // engine_page_view.cc
  void StartScreencast();
  // Asks the engine to start the page's frames, again while it refuses
  // because the page is moving to another document; |start| is the start
  // it belongs to (screencast_starts_ when asked).
  void AskForScreencast(int start);
  // The pixel path: the page's engine window is found and measured on the
  // blank page, then placed and sized with the view; the session is ready
  // once it is (OnWindowPlaced), or once it cannot be.
  void StartWindow();
  void MeasureWindow();
  void OnWindowPlaced();
  void PaintWindow(HDC dc, int* covered_width, int* covered_height);
  // The engine reported a dialog of the page opened or closed, or the
  // runtime sent its answer: the window's picture shown may change.
  void OnDialogOpened();
  void OnDialogClosed();
  void OnDialogAnswered();
  // After a change of |window_pictures_| (which showed |shown|): a fence
  // for a new picture, and a paint for a new picture shown.
  void OnWindowPicturesChanged(const PageWindowPictures::Picture& shown);
  void SendWindowFence();
  // Where the page's engine window is drawn in the render widget: its
  // shown picture, the page's part of it (below the engine's bars, in the
  // engine's pixels), and the render widget's pixels per engine pixel.
  struct PageWindowPlace {
    std::shared_ptr<const WindowPicture> picture;
    int left = 0;
    int top = 0;
    double factor = 1.0;
    // Where |popup| (a window of the engine drawn over the page) is drawn.
    RECT PopupRect(const WindowPicture& popup) const;
  };
  std::optional<PageWindowPlace> PlaceOfWindow() const {
    return PlaceOf(window_pictures_.shown());
  }
  std::optional<PageWindowPlace> PlaceOf(std::shared_ptr<const WindowPicture> picture) const;
  // The point on the engine's screen of the render widget's |point| (its
  // pixels) when it lies on a popup drawn over the page.
  std::optional<POINT> PopupPointAt(POINT point) const;
  void OnFramesSettled(int serial);
  // Sizes the page (and on the pixel path its window) with the view;
  // false when it did not (the same size, or a view without one yet).
  bool ApplySize();
  void Paint(HWND window);
  // A mouse event of the protocol at |point| (pixels of the render widget).
  CefRefPtr<CefDictionaryValue> MouseEvent(const char* type, LPARAM point, const char* button,
                                           int buttons, int click_count, double delta_x = 0,
                                           double delta_y = 0) const;
  void SendMouse(const char* type, LPARAM point, const char* button, int buttons, int click_count,
                 double delta_x = 0, double delta_y = 0);
  // Sends a move of the pointer; one at a time is on its way to the engine.
  void SendMove(CefRefPtr<CefDictionaryValue> params);
  bool SendKey(HWND window, UINT message, WPARAM wparam, LPARAM lparam);
  // Asks to hear when the pointer, now over |window|, leaves it.
  void TrackLeave(HWND window);
  // Tells the page that the pointer left it.
  void SendPointerLeave();

  // engine_page_pointer_focus.cc
  // Called with each move and wheel turn sent to the page.
  void OnPointerInput();
  void PostFocusRelease(ULONGLONG delay_ms);
  void ReleaseFocusOnceRested();
  // Lets go of the focus the pointer's input gave the page, unless the page
  // lost it since.
  void LetPointerFocusGo();
  // Takes back the focus of a page that has not the keyboard, and looks
  // again up to |looks_left| times whether the engine took it.
  void LetFocusGo(int looks_left);
  void LookAgainAtFocus(int looks_left);

  // engine_page_loads.cc
  FrameImpl* FrameOf(const std::string& engine_frame_id) const;
  std::string EngineFrameOf(const FrameImpl* frame) const;
  void OnFrameAttached(const std::string& frame_id, const std::string& parent_id);
  void OnFrameDetached(const std::string& frame_id);
  void OnNavigationStarted(CefRefPtr<CefDictionaryValue> params);
  void OnRequestPaused(CefRefPtr<CefDictionaryValue> params);
  void OnResponse(CefRefPtr<CefDictionaryValue> params);
  void OnCommitted(CefRefPtr<CefDictionaryValue> frame);
  void OnSameDocument(CefRefPtr<CefDictionaryValue> params);
  void OnLifecycle(CefRefPtr<CefDictionaryValue> params);
  void OnLoadingFailed(CefRefPtr<CefDictionaryValue> params);
  void OnStoppedLoading(const std::string& frame_id);
  void OnBecameDownload(const std::string& frame_id);
  // Reports the end of the frame's current load: its load end, or its
  // error when |error_code| is not ERR_NONE.
  void EndLoad(const std::string& frame_id, cef_errorcode_t error_code,
               const std::string& error_text, int http_status);
  void Accept(const std::string& frame_id);
  bool AskBeforeBrowse(const std::string& frame_id, const std::string& url,
                       cef_transition_type_t transition, bool is_redirect);
  // Holds the page's events until the engine's history is read, then runs
  // |then| and goes on with the events held meanwhile.
  void RefreshHistory(std::function<void()> then);
  void AskHistory(std::function<void()> then, int tries);
  void ApplyHistory(CefRefPtr<CefDictionaryValue> history);

  // engine_page_scripts.cc
  void OnContextCreated(CefRefPtr<CefDictionaryValue> context);
  void OnContextDestroyed(int context_id);
  void OnContextsCleared();
  void OnBindingCalled(CefRefPtr<CefDictionaryValue> params);
  void AddPageScripts();
  void OnWatcherReport(const std::string& payload);
  // The page entered or left fullscreen (engine_page_view.cc).
  void OnPageFullscreen(bool fullscreen);
  // Reads whether the engine holds the page's window fullscreen, again a
  // little later while that is not yet as the page reported, at most
  // |tries| times; the window is then sized anew.
  void ReadWindowFullscreen(int serial, int tries);

  // engine_page_ui.cc: context menus, the pointer's cursor and tooltips,
  // page dialogs and file choosers.
  void OnPageUiReport(const std::string& frame_id, const std::string& payload);
  // Shows the system's cursor for a CSS cursor keyword over the page.
  void SetPageCursor(const std::string& keyword);
  void OnDialogOpening(CefRefPtr<CefDictionaryValue> params);
  // The page script's question before a window.open (page_popups.h).
  void OnPopupQuestion(const std::optional<PopupQuestion>& question);
  void OnFileChooserOpened(CefRefPtr<CefDictionaryValue> params);
  void ChooseFiles(int backend_node_id, cef_file_dialog_mode_t mode,
                   std::vector<CefString> accept_filters);

  // engine_page_devtools.cc: runs |code| in the main frame's main world
  // once its document has loaded (at once when it has), and the scripts
  // that wait for that when the main frame's load ends.
  void RunWhenLoaded(const std::string& code);
  void OnMainFrameLoaded();

  // engine_page_drops.cc: the engine has dispatched a drop at (|x|, |y|),
  // CSS pixels; |url| is opened when the page left the drop alone.
  void OnDropDispatched(double x, double y, const std::string& url);

  BrowserImpl* const browser_;
  Engine& engine_;
  std::string target_id_;
  std::string session_id_;
  std::string main_frame_id_;  // the engine's id of the main frame
  bool closed_ = false;
  bool renderer_gone_ = false;           // reported; a new document brings a new renderer
  std::string target_title_;             // the engine's title of the page
  std::string target_url_;               // and the address it was told with
  std::string page_title_;               // the main document's own title
  bool has_regions_ = false;             // the main document declared draggable regions
  bool ready_ = false;                   // the session is set up (and the window placed)
  bool adopted_ = false;                 // the engine opened the page for another
  std::string opener_target_id_;         // and that page's target
  std::vector<PendingCommand> pending_;  // commands sent before it was
  CefRefPtr<CefDictionaryValue> window_open_;  // the page's latest window.open
  // The handler's allowance for the window the page asked about (before its
  // window.open), and the one that window.open took.
  std::optional<PopupAllowance> asked_popup_;
  std::optional<PopupAllowance> window_open_allowance_;
  std::vector<std::string> run_when_loaded_;   // scripts for the main frame's loaded document
  std::unique_ptr<DropTargetRegistration> drop_target_;  // the render widget's, while it lives

  // Loads.
  std::map<std::string, CefRefPtr<FrameImpl>> sub_frames_;  // engine frame id -> frame
  std::map<std::string, FrameLoads> loads_;                 // engine frame id -> its loads
  std::optional<OwnLoad> own_load_;  // a main-frame load the browser asked for, not yet started
  std::set<std::string> refused_loaders_;
  std::vector<int> history_entries_;  // the engine's ids of the history entries
  // The connection state the engine reported while the main frame's next page
  // was on its way, for the entry that page commits.
  std::optional<cef_test::SslState> arriving_ssl_;
  int blank_entry_ = -1;  // the history entry of the blank page the target started with
  bool held_ = false;
  std::deque<DevToolsMessage> held_events_;

  // On screen.
  struct ViewSize {
    int width = 0;  // DIP
    int height = 0;
    int dpi = 0;
    double zoom = 1.0;  // CSS pixels are this many DIP
    bool operator==(const ViewSize&) const = default;
  };
  ViewSize view_size_;
  // The page's window in the engine (pixel path).
  struct EngineWindow {
    int id = 0;          // the engine's id of the window, 0 until known
    POINT place{};       // its place on the engine's screen, in the engine's DIP
    double scale = 0;    // the engine's device scale, 0 until measured
    SIZE chrome{};       // the engine's own tab strip and toolbar, in its DIP
    SIZE page{};         // the CSS size the page is laid out at
    // The engine holds it fullscreen (for a fullscreen page): it shows none
    // of its bars, and resizing it over the protocol would end that.
    bool fullscreen = false;
    // Its state is being read after the page's fullscreen changed: its size
    // waits.
    bool state_pending = false;
    int state_reads = 0;  // counts the page's changes, to drop older reads
  };
  EngineWindow window_;
  PageWindowPictures window_pictures_;
  int window_fences_ = 0;  // fences sent
  double zoom_ = 1.0;  // the page's zoom factor
  std::shared_ptr<const Bitmap> frame_;  // the latest frame of the page
  int frames_shown_ = 0;
  int burst_frames_ = 0;       // frames received since the frames last settled
  int frame_serial_ = 0;       // counts deliveries, to tell when none came for a while
  int screencast_starts_ = 0;  // counts starts: a newer one supersedes an older
  int click_count_ = 1;
  ClickCounter click_counter_;
  bool popup_pressed_ = false;  // the left button went down on an engine popup
  POINT context_click_{};  // the latest right press, in DIP
  bool mouse_move_in_flight_ = false;
  CefRefPtr<CefDictionaryValue> pending_mouse_move_;
  bool tracking_leave_ = false;  // the window hears when the pointer leaves it
  bool pointer_in_page_ = false;  // the page was told of the pointer's moves
  HCURSOR cursor_ = LoadCursorW(nullptr, IDC_ARROW);  // the page's, over it
  PageTooltip tooltip_;
  ULONGLONG pointer_input_at_ = 0;     // the latest move or wheel turn sent
  bool focus_release_posted_ = false;  // a look at whether the pointer rests
  // The page's engine window stopped being the active one after the
  // pointer's latest input was sent to the page.
  bool blurred_since_pointer_input_ = false;

  // The frames' script contexts by the engine's id: the main worlds'
  // (handed to the render-process handler) and this runtime's own worlds'.
  struct ScriptContext {
    std::string frame_id;
    CefRefPtr<EngineScriptContext> main_world;  // null for an own world
  };
  std::map<int, ScriptContext> contexts_;
};

}  // namespace engine

#endif  // CEF_SRC_ENGINE_ENGINE_PAGE_H_
