#ifndef CEF_INCLUDE_TEST_CEF_TEST_HANDLERS_H_
#define CEF_INCLUDE_TEST_CEF_TEST_HANDLERS_H_

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "include/cef_browser.h"
#include "include/cef_context_menu_handler.h"
#include "include/cef_drag_handler.h"
#include "include/cef_frame.h"
#include "include/cef_menu_model.h"
#include "include/cef_permission_handler.h"
#include "include/internal/cef_draggable_region.h"
#include "include/internal/cef_types_input.h"

// Test controls that play the engine's side of the client's handlers: each
// finds the handler through browser->GetHost()->GetClient() and calls it as
// CEF would, then records what the handler answered. They take whatever
// browsers and frames the test gives them. UI thread only. What they keep
// (an open menu, downloads, pending callbacks' records) is dropped by
// CefShutdown.
namespace cef_test {

// ---- Context menu ----

// A new, empty menu model.
CefRefPtr<CefMenuModel> CreateMenuModel();

// What was right-clicked. The type flags follow from the fields: page,
// frame and link when their URL is set, media when |media_type| is set,
// selection when |selection_text| is, editable when |editable| is.
struct ContextMenuTarget {
  int x = 0;
  int y = 0;
  std::string link_url;
  std::string source_url;
  std::string page_url;
  std::string frame_url;
  cef_context_menu_media_type_t media_type = CM_MEDIATYPE_NONE;
  int edit_flags = CM_EDITFLAG_NONE;  // cef_context_menu_edit_state_flags_t bits
  bool editable = false;
  std::string selection_text;
};

// Parameters of a menu on |target|, as the engine passes them with a menu
// and its commands (the type flags follow from the fields, as below).
CefRefPtr<CefContextMenuParams> CreateContextMenuParams(const ContextMenuTarget& target);

// One item of the menu as the handler left it (top level only).
struct MenuItem {
  int command_id = -1;  // -1 for a separator
  std::string label;    // UTF-8
  MenuItemType type = MENUITEMTYPE_NONE;
  bool enabled = false;
  bool visible = false;
  bool checked = false;
};

struct ShownContextMenu {
  // The browser's client has a context-menu handler.
  bool handler_called = false;
  // RunContextMenu answered true: the client shows the menu itself and
  // answers through its callback; ChooseContextMenuCommand and
  // DismissContextMenu then refuse.
  bool run_by_client = false;
  // The model after OnBeforeContextMenu. Empty: no menu is shown, nothing is
  // open and no dismissal follows.
  std::vector<MenuItem> items;
};

// Right-click on |target| in |frame| of |browser|: dismisses a menu that is
// still open, then builds the parameters and a fresh model with no items,
// calls OnBeforeContextMenu and RunContextMenu, and keeps the menu open
// when it has items.
ShownContextMenu ShowContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 const ContextMenuTarget& target);

// The user picks |command_id| in the open menu: OnContextMenuCommand with
// the menu's parameters, then OnContextMenuDismissed; the menu closes.
// Returns the handler's answer, or nothing when no menu is open here or the
// id is not a visible, enabled command or check item of its top level (the
// menu then stays open).
std::optional<bool> ChooseContextMenuCommand(int command_id,
                                             cef_event_flags_t event_flags = EVENTFLAG_NONE);

// The user closes the open menu without a choice: OnContextMenuDismissed.
// False when no menu is open here.
bool DismissContextMenu();

// Answers of a client that ran the menu itself, through
// CefRunContextMenuCallback: the command it passed (nothing after Cancel),
// whether it answered, and how many further answers were ignored.
struct ClientMenuAnswer {
  bool answered = false;
  std::optional<int> command_id;
  int ignored_answers = 0;
};
// The record of the last menu that the client ran itself.
ClientMenuAnswer LastClientMenuAnswer();

// ---- Keyboard ----

struct PreKeyResult {
  bool consumed = false;              // OnPreKeyEvent's answer
  bool is_keyboard_shortcut = false;  // the flag as the handler left it
};

// A key event on its way to the page: OnPreKeyEvent with a Windows message
// built from |event|. Nothing consumed without a keyboard handler.
PreKeyResult SendPreKeyEvent(CefRefPtr<CefBrowser> browser, const CefKeyEvent& event);

// ---- Downloads ----

enum class DownloadState {
  kPending,      // waiting for the handler to choose a target
  kInProgress,   // running (IsInProgress), paused or not
  kComplete,     // IsComplete
  kCanceled,     // IsCanceled; also a download CanDownload refused
  kInterrupted,  // IsInterrupted; may run again
};

// A simulated download and what the handler did with it.
struct SimulatedDownload {
  uint32_t id = 0;
  std::string url;
  std::string suggested_name;
  bool can_download = false;  // CanDownload's answer
  bool taken = false;         // OnBeforeDownload's answer
  bool continued = false;     // CefBeforeDownloadCallback::Continue was called
  std::string target_path;    // its download_path, UTF-8
  bool show_dialog = false;   // its show_dialog
  std::string full_path;      // where the file goes (GetFullPath)
  DownloadState state = DownloadState::kPending;
  bool paused = false;
  int64_t received_bytes = 0;
  int64_t total_bytes = 0;
  int updates = 0;  // OnDownloadUpdated calls made
  int pause_calls = 0;
  int resume_calls = 0;
  int cancel_calls = 0;
  // Second Continue calls, and item-callback calls once the download had
  // ended or that changed nothing (pausing a paused download).
  int ignored_calls = 0;
};

// A download of |url| starts in |browser| (a link, or
// CefBrowserHost::StartDownload): CanDownload ("GET"), then
// OnBeforeDownload. A download the handler does not take, or whose callback
// is released without Continue, is canceled, and OnDownloadUpdated reports
// that. Returns the download's id (from 1 up), or 0 when the browser has no
// client.
uint32_t StartDownload(CefRefPtr<CefBrowser> browser, const std::string& url,
                       const std::string& suggested_name, int64_t total_bytes);

// Progress of a running or interrupted download: sets the received bytes
// and the state (kInProgress, kComplete, kCanceled or kInterrupted, the
// latter with a network failure as its reason) and calls OnDownloadUpdated
// with a new CefDownloadItemCallback. False, changing nothing, for an
// unknown id, a download that has no target yet or has completed or been
// canceled, kPending, or negative bytes.
bool UpdateDownload(uint32_t id, int64_t received_bytes, DownloadState state);

// The download's record; nothing for an unknown id.
std::optional<SimulatedDownload> GetDownload(uint32_t id);

// CefDownloadItemCallback's Pause, Resume and Cancel change the download
// at once and post the OnDownloadUpdated that reports it to the UI thread
// (run it with RunPendingTasks or the message loop).

// ---- Drags ----

// The page reports its draggable regions: OnDraggableRegionsChanged. False
// without a drag handler.
bool ReportDraggableRegions(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                            const std::vector<CefDraggableRegion>& regions);

// What is dragged in: a link when |link_url| is set, a text fragment when
// |fragment_text| is, files when |file_paths| holds any.
struct DragDescription {
  std::string link_url;
  std::string link_title;
  std::string fragment_text;
  std::vector<std::string> file_paths;
};

// Something is dragged over |browser|: returns OnDragEnter's answer (true
// cancels the drag); false without a drag handler.
bool DragEnter(CefRefPtr<CefBrowser> browser, const DragDescription& drag,
               cef_drag_operations_mask_t mask);

// ---- Permissions ----

// What became of a media request. Updated as the handler answers, also
// after RequestMediaAccess has returned.
struct MediaAccessAnswer {
  bool handled = false;  // OnRequestMediaAccessPermission answered true
  bool answered = false;
  bool continued = false;            // the answer was Continue...
  uint32_t allowed_permissions = 0;  // ...with these bits
  bool canceled = false;             // the answer was Cancel
  int ignored_answers = 0;           // answers after the first
  // The callback was released without an answer (the runtime then denies).
  bool released_unanswered = false;
};

// A page in |frame| asks for media access: OnRequestMediaAccessPermission.
// Returns the request's record (handled false without a permission handler).
std::shared_ptr<const MediaAccessAnswer> RequestMediaAccess(CefRefPtr<CefBrowser> browser,
                                                            CefRefPtr<CefFrame> frame,
                                                            const std::string& origin,
                                                            uint32_t requested_permissions);

struct PermissionPromptAnswer {
  bool handled = false;                                   // OnShowPermissionPrompt answered true
  std::optional<cef_permission_request_result_t> result;  // the first answer
  int ignored_answers = 0;                                // answers after it
  bool released_unanswered = false;
};

// A page asks for other permissions: OnShowPermissionPrompt. The first
// answer of a handled prompt is followed by OnDismissPermissionPrompt with
// it.
std::shared_ptr<const PermissionPromptAnswer> ShowPermissionPrompt(CefRefPtr<CefBrowser> browser,
                                                                   uint64_t prompt_id,
                                                                   const std::string& origin,
                                                                   uint32_t requested_permissions);

}  // namespace cef_test

#endif  // CEF_INCLUDE_TEST_CEF_TEST_HANDLERS_H_
