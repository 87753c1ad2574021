/*
 * Simulates a context menu for tests. ShowContextMenu lets the client's context menu handler fill
 * a model, then keeps at most one open menu in a static. The test then chooses a command or
 * dismisses the menu, unless the handler's RunContextMenu returned true, in which case the client
 * answers through its callback. Every close goes through CloseMenu: the optional command, then the
 * dismissal, then detaching the params. A serial number per menu lets a late callback of a
 * replaced menu be ignored, and a shared ClientMenuAnswer records the first client answer.
 */
#include <memory>
#include <optional>
#include <utility>

#include "include/cef_client.h"
#include "include/test/cef_test_handlers.h"
#include "src/context_menu_params_impl.h"
#include "src/menu_model_impl.h"
#include "src/test_handlers_state.h"

namespace {

using cef_internal::ContextMenuParamsImpl;

// The menu between OnBeforeContextMenu and its dismissal.
struct OpenMenu {
  CefRefPtr<CefBrowser> browser;
  CefRefPtr<CefFrame> frame;
  CefRefPtr<CefContextMenuHandler> handler;
  CefRefPtr<ContextMenuParamsImpl> params;
  CefRefPtr<CefMenuModel> model;
  bool run_by_client = false;
  int serial = 0;  // tells a late answer of an earlier menu apart
};

// Holds at most one menu; showing a new one closes the old one first.
std::optional<OpenMenu>& Menu() {
  static std::optional<OpenMenu> menu;
  return menu;
}

// Shared so that each callback keeps the answer record it was created with after a later menu
// replaces this one; LastClientMenuAnswer reports only the newest record.
std::shared_ptr<cef_test::ClientMenuAnswer>& ClientAnswer() {
  static auto answer = std::make_shared<cef_test::ClientMenuAnswer>();
  return answer;
}

// Closes the open menu (only when it is menu |serial|, if one is given):
// the optional command, then the dismissal.
std::optional<bool> CloseMenu(std::optional<int> command_id, cef_event_flags_t event_flags,
                              std::optional<int> serial = std::nullopt) {
  // Nothing is called when no menu is open or the serial differs. For example, with menu 3 open, a
  // late Continue from menu 2 changes nothing.
  if (!Menu() || (serial && Menu()->serial != *serial)) return std::nullopt;
  // The menu is moved out and cleared before any handler call, so a handler that shows a menu or
  // answers again from inside these calls finds nothing open and cannot close this menu twice.
  OpenMenu menu = std::move(*Menu());
  Menu().reset();
  // Stays nullopt when there is no command, as for a cancel or dismissal.
  std::optional<bool> handled;
  if (command_id) {
    handled = menu.handler->OnContextMenuCommand(menu.browser, menu.frame, menu.params, *command_id,
                                                 event_flags);
  }
  menu.handler->OnContextMenuDismissed(menu.browser, menu.frame);
  menu.params->Detach();
  return handled;
}

// Answers a menu the client runs itself; the first answer closes it.
class RunContextMenuCallbackImpl : public CefRunContextMenuCallback {
 public:
  RunContextMenuCallbackImpl(int serial, std::shared_ptr<cef_test::ClientMenuAnswer> answer)
      : serial_(serial), answer_(std::move(answer)) {}

  void Continue(int command_id, cef_event_flags_t event_flags) override {
    // Only the first Continue or Cancel on this answer record acts. The command is recorded even
    // when the serial no longer matches, and in that case CloseMenu does nothing.
    if (Answer()) {
      answer_->command_id = command_id;
      CloseMenu(command_id, event_flags, serial_);
    }
  }
  void Cancel() override {
    if (Answer()) CloseMenu(std::nullopt, EVENTFLAG_NONE, serial_);
  }

 private:
  // The first call marks the shared record answered. Every later call, from this callback or
  // another one that shares the record, only counts an ignored answer.
  bool Answer() {
    if (answer_->answered) {
      ++answer_->ignored_answers;
      return false;
    }
    answer_->answered = true;
    return true;
  }

  const int serial_;
  const std::shared_ptr<cef_test::ClientMenuAnswer> answer_;
  IMPLEMENT_REFCOUNTING(RunContextMenuCallbackImpl);
};

// Lists every top-level item, hidden and disabled ones included.
std::vector<cef_test::MenuItem> ItemsOf(const CefRefPtr<CefMenuModel>& model) {
  std::vector<cef_test::MenuItem> items;
  for (size_t i = 0; i < model->GetCount(); ++i) {
    items.push_back({model->GetCommandIdAt(i), model->GetLabelAt(i).ToString(), model->GetTypeAt(i),
                     model->IsEnabledAt(i), model->IsVisibleAt(i), model->IsCheckedAt(i)});
  }
  return items;
}

// Only a visible, enabled COMMAND or CHECK item among the model's own items counts; items inside
// submenus are not searched. A hidden item with the id makes ChooseContextMenuCommand return
// nullopt.
bool IsChoosable(const CefRefPtr<CefMenuModel>& model, int command_id) {
  for (size_t i = 0; i < model->GetCount(); ++i) {
    const MenuItemType type = model->GetTypeAt(i);
    if ((type == MENUITEMTYPE_COMMAND || type == MENUITEMTYPE_CHECK) &&
        model->GetCommandIdAt(i) == command_id && model->IsVisibleAt(i) && model->IsEnabledAt(i)) {
      return true;
    }
  }
  return false;
}

}  // namespace

namespace cef_internal {

void ForgetContextMenu() {
  // Drops the menu without calling OnContextMenuDismissed, and starts a fresh answer record.
  if (Menu()) Menu()->params->Detach();
  Menu().reset();
  ClientAnswer() = std::make_shared<cef_test::ClientMenuAnswer>();
}

}  // namespace cef_internal

namespace cef_test {

CefRefPtr<CefMenuModel> CreateMenuModel() { return new cef_internal::MenuModelImpl(); }

CefRefPtr<CefContextMenuParams> CreateContextMenuParams(const ContextMenuTarget& target) {
  return new cef_internal::ContextMenuParamsImpl(target);
}

ShownContextMenu ShowContextMenu(CefRefPtr<CefBrowser> browser, CefRefPtr<CefFrame> frame,
                                 const ContextMenuTarget& target) {
  // A menu that is still open is dismissed, with its handler told, before the new one is built.
  CloseMenu(std::nullopt, EVENTFLAG_NONE);
  ShownContextMenu shown;
  CefRefPtr<CefClient> client = cef_internal::ClientOf(browser);
  CefRefPtr<CefContextMenuHandler> handler = client ? client->GetContextMenuHandler() : nullptr;
  if (!handler) return shown;
  shown.handler_called = true;
  CefRefPtr<ContextMenuParamsImpl> params = new ContextMenuParamsImpl(target);
  CefRefPtr<CefMenuModel> model = CreateMenuModel();
  handler->OnBeforeContextMenu(browser, frame, params, model);
  shown.items = ItemsOf(model);
  // An empty model keeps no menu and skips RunContextMenu.
  if (shown.items.empty()) {
    params->Detach();
    return shown;
  }
  // Serials only grow, so each shown menu has its own number.
  static int last_serial = 0;
  const int serial = ++last_serial;
  Menu() = OpenMenu{browser, frame, handler, params, model, false, serial};
  // Each menu gets a fresh answer record; callbacks of earlier menus keep their old one.
  ClientAnswer() = std::make_shared<ClientMenuAnswer>();
  CefRefPtr<CefRunContextMenuCallback> callback =
      new RunContextMenuCallbackImpl(serial, ClientAnswer());
  shown.run_by_client = handler->RunContextMenu(browser, frame, params, model, callback);
  // The client may have answered already, which closed the menu.
  if (Menu()) Menu()->run_by_client = shown.run_by_client;
  return shown;
}

std::optional<bool> ChooseContextMenuCommand(int command_id, cef_event_flags_t event_flags) {
  // The test may choose only a choosable command, and only while the client is not running the
  // menu itself.
  if (!Menu() || Menu()->run_by_client || !IsChoosable(Menu()->model, command_id)) {
    return std::nullopt;
  }
  return CloseMenu(command_id, event_flags);
}

bool DismissContextMenu() {
  // Returns false when nothing is open or when the client runs the menu.
  if (!Menu() || Menu()->run_by_client) return false;
  CloseMenu(std::nullopt, EVENTFLAG_NONE);
  return true;
}

// A copy of the newest menu's answer record.
ClientMenuAnswer LastClientMenuAnswer() { return *ClientAnswer(); }

}  // namespace cef_test
