/*
 * Tests the hooks that show a context menu in a fake browser and then drive it. A fake handler
 * records the parameters it is given, builds the model with a function each test can replace, and
 * either leaves running the menu to the runtime or keeps the run callback so the test can answer
 * later. The tests choose a command or dismiss the menu, then compare the handler's recorded
 * commands and event order with what ShowContextMenu, ChooseContextMenuCommand and
 * LastClientMenuAnswer report. TearDown cancels a kept callback and dismisses any open menu, so no
 * menu carries over into the next test.
 */
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "handler_test_client.h"
#include "include/test/cef_test_handlers.h"

namespace {

using cef_test::ContextMenuTarget;

// Builds the menu a test asks for and records every call.
class FakeMenuHandler : public CefContextMenuHandler {
 public:
  // A copy of every parameter, taken during OnBeforeContextMenu, because parameters kept past the
  // menu read empty.
  struct SeenParams {
    int x = 0;
    int y = 0;
    int type_flags = 0;
    std::string link_url;
    std::string source_url;
    std::string page_url;
    std::string frame_url;
    std::string selection_text;
    int media_type = 0;
    int edit_flags = 0;
    bool editable = false;
  };
  struct Command {
    int id = 0;
    int flags = 0;
    // This has to be read during the call, for the same reason: kept parameters read empty once
    // the menu has closed.
    std::string link_url;  // read from the parameters during the call
  };

  void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override {
    frame_id = frame->GetIdentifier().ToString();
    seen = {params->GetXCoord(),
            params->GetYCoord(),
            params->GetTypeFlags(),
            params->GetLinkUrl().ToString(),
            params->GetSourceUrl().ToString(),
            params->GetPageUrl().ToString(),
            params->GetFrameUrl().ToString(),
            params->GetSelectionText().ToString(),
            params->GetMediaType(),
            params->GetEditStateFlags(),
            params->IsEditable()};
    // The starting value of 99 tells a model that arrived empty apart from a handler that was
    // never called; the tests expect 0.
    count_on_entry = model->GetCount();
    // Kept only to show that parameters held past the menu read empty afterwards.
    kept_params = params;
    if (build) build(*model);
  }
  bool RunContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>, CefRefPtr<CefContextMenuParams>,
                      CefRefPtr<CefMenuModel>,
                      CefRefPtr<CefRunContextMenuCallback> callback) override {
    // Returning false leaves running the menu to the runtime. Returning true makes the client run
    // it, and only the kept callback can then answer it, with Continue or Cancel.
    if (!run_itself) return false;
    run_callback = callback;
    return true;
  }
  bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                            CefRefPtr<CefContextMenuParams> params, int command_id,
                            EventFlags event_flags) override {
    commands.push_back({command_id, event_flags, params->GetLinkUrl().ToString()});
    events.push_back("command");
    // ChooseContextMenuCommand hands this answer back as optional<bool>.
    return command_answer;
  }
  void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) override {
    events.push_back("dismissed");
  }

  std::function<void(CefMenuModel&)> build;
  bool run_itself = false;
  bool command_answer = true;

  std::string frame_id;
  SeenParams seen;
  size_t count_on_entry = 99;
  CefRefPtr<CefContextMenuParams> kept_params;
  CefRefPtr<CefRunContextMenuCallback> run_callback;
  std::vector<Command> commands;
  std::vector<std::string> events;

 private:
  IMPLEMENT_REFCOUNTING(FakeMenuHandler);
};

class ContextMenuControlTest : public testing::Test {
 protected:
  void SetUp() override {
    // The default menu has four items: a disabled "Geri", a separator, an enabled "Kopyala" at +4
    // and a hidden "Gizli" at +5. Of these, only +4 can be chosen.
    handler->build = [](CefMenuModel& model) {
      model.AddItem(MENU_ID_USER_FIRST, "Geri");
      model.SetEnabled(MENU_ID_USER_FIRST, false);
      model.AddSeparator();
      model.AddItem(MENU_ID_USER_FIRST + 4, "Kopyala");
      model.AddItem(MENU_ID_USER_FIRST + 5, "Gizli");
      model.SetVisible(MENU_ID_USER_FIRST + 5, false);
    };
    client->context_menu = handler;
  }
  void TearDown() override {
    // Closes whichever kind of menu is still open, so the next test starts with none. The kept
    // references are then released before the fixture's members go.
    if (handler->run_callback) handler->run_callback->Cancel();
    cef_test::DismissContextMenu();
    handler->kept_params = nullptr;
    handler->run_callback = nullptr;
  }

  cef_test::ShownContextMenu Show(const ContextMenuTarget& target = {}) {
    return cef_test::ShowContextMenu(browser, browser->GetMainFrame(), target);
  }

  CefRefPtr<FakeMenuHandler> handler = new FakeMenuHandler();
  CefRefPtr<HandlerClient> client = new HandlerClient();
  // Members are initialized in the order they are declared, so client already exists when the
  // browser is made with it.
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
};

TEST_F(ContextMenuControlTest, ParametersFollowTheTarget) {
  struct Case {
    const char* name;
    ContextMenuTarget target;
    int type_flags;
  };
  ContextMenuTarget link_in_selection;
  link_in_selection.x = 40;
  // A negative coordinate checks that x and y are passed on as given. The expected type flags
  // follow from the fields that are set: page, frame and link URLs plus a selection give four
  // flags, a source URL with an image gives MEDIA, an editable field gives EDITABLE, and an empty
  // target gives NONE.
  link_in_selection.y = -3;
  link_in_selection.link_url = "https://a.test/x";
  link_in_selection.page_url = "https://a.test/";
  link_in_selection.frame_url = "https://b.test/frame";
  link_in_selection.selection_text = "metin";
  ContextMenuTarget image;
  image.source_url = "https://a.test/i.png";
  image.media_type = CM_MEDIATYPE_IMAGE;
  ContextMenuTarget field;
  field.editable = true;
  field.edit_flags = CM_EDITFLAG_CAN_PASTE | CM_EDITFLAG_CAN_SELECT_ALL;
  const std::vector<Case> cases = {
      {"nothing", {}, CM_TYPEFLAG_NONE},
      {"link in selection", link_in_selection,
       CM_TYPEFLAG_PAGE | CM_TYPEFLAG_FRAME | CM_TYPEFLAG_LINK | CM_TYPEFLAG_SELECTION},
      {"image", image, CM_TYPEFLAG_MEDIA},
      {"text field", field, CM_TYPEFLAG_EDITABLE},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.name);
    // Each Show dismisses the menu before it and overwrites the handler's seen parameters, so
    // every case checks only its own target.
    Show(test.target);
    const FakeMenuHandler::SeenParams& seen = handler->seen;
    EXPECT_EQ(seen.type_flags, test.type_flags);
    EXPECT_EQ(seen.x, test.target.x);
    EXPECT_EQ(seen.y, test.target.y);
    EXPECT_EQ(seen.link_url, test.target.link_url);
    EXPECT_EQ(seen.source_url, test.target.source_url);
    EXPECT_EQ(seen.page_url, test.target.page_url);
    EXPECT_EQ(seen.frame_url, test.target.frame_url);
    EXPECT_EQ(seen.selection_text, test.target.selection_text);
    EXPECT_EQ(seen.media_type, test.target.media_type);
    EXPECT_EQ(seen.edit_flags, test.target.edit_flags);
    EXPECT_EQ(seen.editable, test.target.editable);
  }
}

TEST_F(ContextMenuControlTest, RecordsTheModelTheHandlerBuilt) {
  // Shown on the fake browser's sub-frame, whose identifier is "sub-1". The handler receives an
  // empty model, and the shown items include the separator and the hidden item, with the enabled
  // and visible states as built.
  const cef_test::ShownContextMenu shown = cef_test::ShowContextMenu(
      browser, static_cast<router_fakes::FakeBrowser*>(browser.get())->sub_frame(), {});
  EXPECT_TRUE(shown.handler_called);
  EXPECT_FALSE(shown.run_by_client);
  EXPECT_EQ(handler->count_on_entry, 0u);
  EXPECT_EQ(handler->frame_id, "sub-1");
  ASSERT_EQ(shown.items.size(), 4u);
  EXPECT_EQ(shown.items[0].command_id, MENU_ID_USER_FIRST);
  EXPECT_EQ(shown.items[0].label, "Geri");
  EXPECT_FALSE(shown.items[0].enabled);
  EXPECT_EQ(shown.items[1].type, MENUITEMTYPE_SEPARATOR);
  EXPECT_EQ(shown.items[2].label, "Kopyala");
  EXPECT_TRUE(shown.items[2].enabled);
  EXPECT_FALSE(shown.items[3].visible);
}

TEST_F(ContextMenuControlTest, ChosenCommandThenDismissal) {
  ContextMenuTarget target;
  target.link_url = "https://a.test/x";
  Show(target);
  // Choosing an enabled command passes the event flags through and returns the handler's answer.
  // The command is followed by a dismissal, in that order, and after that the menu is closed.
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(MENU_ID_USER_FIRST + 4, EVENTFLAG_SHIFT_DOWN),
            std::optional<bool>(true));
  ASSERT_EQ(handler->commands.size(), 1u);
  EXPECT_EQ(handler->commands[0].id, MENU_ID_USER_FIRST + 4);
  EXPECT_EQ(handler->commands[0].flags, EVENTFLAG_SHIFT_DOWN);
  EXPECT_EQ(handler->commands[0].link_url, "https://a.test/x");
  EXPECT_EQ(handler->events, (std::vector<std::string>{"command", "dismissed"}));
  // The menu is closed: nothing more to choose or dismiss.
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(MENU_ID_USER_FIRST + 4), std::nullopt);
  EXPECT_FALSE(cef_test::DismissContextMenu());
  // Parameters kept past the menu read empty.
  EXPECT_TRUE(handler->kept_params->GetLinkUrl().empty());
}

TEST_F(ContextMenuControlTest, HandlerAnswerFalseIsReported) {
  handler->command_answer = false;
  Show();
  // A false from the handler comes back as optional(false); nullopt means instead that nothing
  // could be chosen.
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(MENU_ID_USER_FIRST + 4), std::optional<bool>(false));
}

TEST_F(ContextMenuControlTest, OnlyShownEnabledCommandsCanBeChosen) {
  Show();
  // A disabled id, a hidden id, an unknown id and a built-in id that is not in the model all give
  // nullopt and reach no handler. The menu stays open, so the dismissal that follows still
  // reports.
  for (int id : std::vector<int>{MENU_ID_USER_FIRST, MENU_ID_USER_FIRST + 5, -1, MENU_ID_COPY}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(cef_test::ChooseContextMenuCommand(id), std::nullopt);
  }
  EXPECT_TRUE(handler->events.empty());
  EXPECT_TRUE(cef_test::DismissContextMenu());
  EXPECT_EQ(handler->events, std::vector<std::string>{"dismissed"});
}

TEST_F(ContextMenuControlTest, EmptyMenuIsNotShown) {
  // The handler is still called, but a model with no items opens no menu, so there is nothing to
  // dismiss and no event.
  handler->build = [](CefMenuModel&) {};
  const cef_test::ShownContextMenu shown = Show();
  EXPECT_TRUE(shown.handler_called);
  EXPECT_TRUE(shown.items.empty());
  EXPECT_FALSE(cef_test::DismissContextMenu());
  EXPECT_TRUE(handler->events.empty());
}

TEST_F(ContextMenuControlTest, NewMenuDismissesTheOpenOne) {
  Show();
  // The second Show dismisses the first menu, which gives one event. The second menu stays open
  // until it is dismissed, which gives the second event.
  Show();
  EXPECT_EQ(handler->events, std::vector<std::string>{"dismissed"});
  EXPECT_TRUE(cef_test::DismissContextMenu());
  EXPECT_EQ(handler->events.size(), 2u);
}

TEST_F(ContextMenuControlTest, ClientRunMenuAnswersOnce) {
  handler->run_itself = true;
  // A client-run menu cannot be reached through ChooseContextMenuCommand or DismissContextMenu,
  // only through its callback. Continue gives the command and then a dismissal; the later Cancel
  // is ignored and counted once in ignored_answers.
  EXPECT_TRUE(Show().run_by_client);
  EXPECT_EQ(cef_test::ChooseContextMenuCommand(MENU_ID_USER_FIRST + 4), std::nullopt);
  EXPECT_FALSE(cef_test::DismissContextMenu());
  ASSERT_TRUE(handler->run_callback);

  handler->run_callback->Continue(MENU_ID_USER_FIRST + 4, EVENTFLAG_NONE);
  handler->run_callback->Cancel();
  EXPECT_EQ(handler->events, (std::vector<std::string>{"command", "dismissed"}));
  const cef_test::ClientMenuAnswer answer = cef_test::LastClientMenuAnswer();
  EXPECT_TRUE(answer.answered);
  EXPECT_EQ(answer.command_id, std::optional<int>(MENU_ID_USER_FIRST + 4));
  EXPECT_EQ(answer.ignored_answers, 1);
}

TEST_F(ContextMenuControlTest, ClientRunMenuCancelledAndLateAnswerOfAnEarlierMenu) {
  handler->run_itself = true;
  Show();
  CefRefPtr<CefRunContextMenuCallback> first = handler->run_callback;
  Show();  // dismisses the first menu
  handler->run_callback->Cancel();
  EXPECT_EQ(handler->events, (std::vector<std::string>{"dismissed", "dismissed"}));
  // The first menu's callback answers after its menu was dismissed, so no command is run and
  // LastClientMenuAnswer has no command id.
  first->Continue(MENU_ID_USER_FIRST + 4, EVENTFLAG_NONE);  // reaches no menu
  EXPECT_TRUE(handler->commands.empty());
  EXPECT_FALSE(cef_test::LastClientMenuAnswer().command_id.has_value());
}

TEST(ContextMenuControlNoHandlerTest, NothingIsShown) {
  CefRefPtr<HandlerClient> client = new HandlerClient();
  CefRefPtr<CefBrowser> browser = BrowserWith(client);
  // Without a context menu handler on the client, the handler is never called and no menu opens.
  const cef_test::ShownContextMenu shown =
      cef_test::ShowContextMenu(browser, browser->GetMainFrame(), {});
  EXPECT_FALSE(shown.handler_called);
  EXPECT_FALSE(cef_test::DismissContextMenu());
}

}  // namespace
