/*
 * Runs a page's context menu through the client's CefContextMenuHandler, falling back to a native
 * menu and the runtime's own commands. RunPageContextMenu builds the params and a model of default
 * items and lets the handler edit the model. It then either hands the model and a callback to the
 * client or shows the native menu itself. MenuRun holds what closing needs and reports the chosen
 * command and the dismissal at most once, whichever path closes it. After the close the params are
 * detached, so any reference the handler kept reads nothing.
 */
#include "src/context_menu_runner.h"

#include <optional>

#include "include/cef_client.h"
#include "src/context_menu_params_impl.h"
#include "src/menu_model_impl.h"
#include "src/native_menu.h"
#include "src/runtime_tasks.h"

namespace {

using cef_internal::ContextMenuParamsImpl;

// The default items: editing commands in an editable field, Copy on a
// selection, else moving through the history, reloading and printing.
void AddDefaultItems(CefRefPtr<CefBrowser> browser, const cef_test::ContextMenuTarget& target,
                     CefRefPtr<CefMenuModel> model) {
  // Each item is added and then enabled or disabled. The masked flag converts to bool, so any
  // nonzero bit enables it.
  auto add = [&model](int id, const char* label, bool enabled) {
    model->AddItem(id, label);
    model->SetEnabled(id, enabled);
  };
  const int flags = target.edit_flags;
  if (target.editable) {
    add(MENU_ID_CUT, "Cu&t", flags & CM_EDITFLAG_CAN_CUT);
    add(MENU_ID_COPY, "&Copy", flags & CM_EDITFLAG_CAN_COPY);
    add(MENU_ID_PASTE, "&Paste", flags & CM_EDITFLAG_CAN_PASTE);
    add(MENU_ID_DELETE, "&Delete", flags & CM_EDITFLAG_CAN_DELETE);
    model->AddSeparator();
    add(MENU_ID_SELECT_ALL, "Select &all", flags & CM_EDITFLAG_CAN_SELECT_ALL);
  } else if (!target.selection_text.empty()) {
    add(MENU_ID_COPY, "&Copy", flags & CM_EDITFLAG_CAN_COPY);
  } else {
    // Back and Forward follow the browser's history at build time, while Reload and Print are
    // always enabled.
    add(MENU_ID_BACK, "&Back", browser->CanGoBack());
    add(MENU_ID_FORWARD, "&Forward", browser->CanGoForward());
    add(MENU_ID_RELOAD, "&Reload", true);
    model->AddSeparator();
    add(MENU_ID_PRINT, "&Print...", true);
  }
}

// The runtime's own handling of its commands.
void RunDefaultCommand(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame, int command_id) {
  // Ids not listed, such as client-added items, do nothing here.
  switch (command_id) {
    case MENU_ID_BACK:
      // The history is checked again when the command runs, not only when the item was enabled.
      if (browser->CanGoBack()) browser->GoBack();
      break;
    case MENU_ID_FORWARD:
      if (browser->CanGoForward()) browser->GoForward();
      break;
    case MENU_ID_RELOAD:
      browser->Reload();
      break;
    case MENU_ID_RELOAD_NOCACHE:
      browser->ReloadIgnoreCache();
      break;
    case MENU_ID_STOPLOAD:
      browser->StopLoad();
      break;
    case MENU_ID_UNDO:
      frame->Undo();
      break;
    case MENU_ID_REDO:
      frame->Redo();
      break;
    case MENU_ID_CUT:
      frame->Cut();
      break;
    case MENU_ID_COPY:
      frame->Copy();
      break;
    case MENU_ID_PASTE:
      frame->Paste();
      break;
    case MENU_ID_DELETE:
      frame->Delete();
      break;
    case MENU_ID_SELECT_ALL:
      frame->SelectAll();
      break;
    case MENU_ID_PRINT:
      browser->GetHost()->Print();
      break;
    default:
      break;
  }
}

// One shown menu, closed once: the chosen command (if any), then the
// dismissal.
class MenuRun : public CefBaseRefCounted {
 public:
  MenuRun(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
          CefRefPtr<CefContextMenuHandler> handler, CefRefPtr<ContextMenuParamsImpl> params)
      : browser_(browser), frame_(frame), handler_(handler), params_(params) {}

  void Close(std::optional<int> command_id, cef_event_flags_t event_flags) {
    // A second close can come from the callback's Continue or Cancel, its destructor, or the
    // native path. The flag makes only the first one count.
    if (closed_) return;
    closed_ = true;
    // A command for a browser that is no longer valid is dropped, but the dismissal below is still
    // reported.
    if (command_id && browser_->IsValid()) {
      const bool handled = handler_ && handler_->OnContextMenuCommand(browser_, frame_, params_,
                                                                      *command_id, event_flags);
      // The runtime runs the command when there is no handler or the handler returns false.
      if (!handled) RunDefaultCommand(browser_, frame_, *command_id);
    }
    if (handler_) handler_->OnContextMenuDismissed(browser_, frame_);
    // Detaching comes last, so both handler calls see live params.
    params_->Detach();
  }
  bool closed() const { return closed_; }

 private:
  CefRefPtr<CefBrowser> browser_;
  CefRefPtr<CefFrame> frame_;
  CefRefPtr<CefContextMenuHandler> handler_;
  CefRefPtr<ContextMenuParamsImpl> params_;
  bool closed_ = false;
  IMPLEMENT_REFCOUNTING(MenuRun);
};

// A client that shows the menu itself answers here; the first answer
// counts, and a callback released unanswered dismisses the menu.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  explicit RunContextMenuCallbackImpl(CefRefPtr<MenuRun> run) : run_(run) {}
  ~RunContextMenuCallbackImpl() override {
    // Nothing happens for a disowned callback or a run that is already closed. Only a client-run
    // menu released without an answer is dismissed.
    if (!client_runs_ || run_->closed()) return;
    CefRefPtr<MenuRun> run = run_;
    // The close is posted as a runtime task that holds its own reference to the run, instead of
    // calling the handler from inside this destructor.
    PostRuntimeTask([run] { run->Close(std::nullopt, EVENTFLAG_NONE); });
  }

  void Continue(int command_id, cef_event_flags_t event_flags) override {
    // After Disown, any answer is ignored, so a stray Continue cannot run a command twice.
    if (client_runs_) run_->Close(command_id, event_flags);
  }
  void Cancel() override {
    if (client_runs_) run_->Close(std::nullopt, EVENTFLAG_NONE);
  }
  // The client left the menu to the runtime: its callback means nothing.
  void Disown() { client_runs_ = false; }

 private:
  CefRefPtr<MenuRun> run_;
  bool client_runs_ = true;
  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

}  // namespace

void RunPageContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                        const cef_test::ContextMenuTarget& target, HWND owner,
                        POINT screen_point) {
  CefRefPtr<CefClient> client = browser->GetHost()->GetClient();
  // With no client or handler the menu still runs, with the default items and the native menu.
  CefRefPtr<CefContextMenuHandler> handler = client ? client->GetContextMenuHandler() : nullptr;
  CefRefPtr<ContextMenuParamsImpl> params = new ContextMenuParamsImpl(target);
  CefRefPtr<CefMenuModel> model = new cef_internal::MenuModelImpl();
  AddDefaultItems(browser, target, model);
  if (handler) handler->OnBeforeContextMenu(browser, frame, params, model);
  // An empty model shows nothing, so the params are detached and no dismissal is reported.
  if (model->GetCount() == 0) {
    params->Detach();
    return;
  }
  CefRefPtr<MenuRun> run = new MenuRun(browser, frame, handler, params);
  CefRefPtr<RunContextMenuCallbackImpl> callback = new RunContextMenuCallbackImpl(run);
  // A handler that returns true takes over showing the menu and must answer through the callback.
  const bool client_runs =
      handler && handler->RunContextMenu(browser, frame, params, model, callback.get());
  if (!client_runs) callback->Disown();
  // Dropping this reference may destroy the callback now. If the client runs the menu and has
  // already released the callback unanswered, its destructor posts the dismissal.
  callback = nullptr;
  if (client_runs) return;
  const int command_id = RunNativeMenu(owner, screen_point, model);
  // A result of 0 closes as a dismissal with no command.
  run->Close(command_id ? std::optional<int>(command_id) : std::nullopt, EVENTFLAG_NONE);
}
