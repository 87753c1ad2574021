// The native UI that pages of the engine ask for: context menus on a right
// click, the page's dialogs and its file choosers, answered as a user would
// through the runtime's test controls.

#include <optional>
#include <sstream>

#include "include/cef_client.h"
#include "include/test/cef_test_native_ui.h"
#include "tests/engine_test_support.h"

namespace {

using engine_test::Click;
using engine_test::EngineTest;
using engine_test::Environment;
using engine_test::FixtureUrl;
using engine_test::kWaitMs;
using engine_test::LogHas;
using views_test::Px;

// Converts the DIP point to the widget's pixels and sends a right button press and release
// synchronously, with x in the low word and y in the high word of the lParam.
void RightClick(HWND widget, int x_dip, int y_dip) {
  const LPARAM point = MAKELPARAM(Px(widget, x_dip), Px(widget, y_dip));
  SendMessageW(widget, WM_RBUTTONDOWN, MK_RBUTTON, point);
  SendMessageW(widget, WM_RBUTTONUP, 0, point);
}

// A fixture file's Windows path (UTF-8).
std::string FixturePath(const std::string& name) {
  // Joins the fixture directory from the environment with a Windows separator; the chooser tests
  // hand these paths to the file dialogs.
  return Environment("TAVRIN_FIXTURE_DIR") + "\\" + name;
}

// Returns an empty string when the clipboard cannot be opened or holds no Unicode text. The text
// is copied before unlocking, as the locked pointer is valid only until GlobalUnlock.
std::wstring ClipboardText() {
  std::wstring text;
  if (!OpenClipboard(nullptr)) return text;
  if (HANDLE data = GetClipboardData(CF_UNICODETEXT)) {
    if (const auto* chars = static_cast<const wchar_t*>(GlobalLock(data))) {
      text = chars;
      GlobalUnlock(data);
    }
  }
  CloseClipboard();
  return text;
}

void SetClipboardText(const std::wstring& text) {
  ASSERT_TRUE(OpenClipboard(nullptr));
  EmptyClipboard();
  // Room for the text plus its terminating null: "abc" takes 4 wchar_t. Once SetClipboardData
  // succeeds the clipboard owns the memory, so it is not freed here.
  HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, (text.size() + 1) * sizeof(wchar_t));
  wcscpy(static_cast<wchar_t*>(GlobalLock(memory)), text.c_str());
  GlobalUnlock(memory);
  SetClipboardData(CF_UNICODETEXT, memory);
  CloseClipboard();
}

// Logs the menus, dialogs and file dialogs its handlers are asked for.
// The test client is its page dialog handler too.
class UiClient : public views_test::TestClient,
                 public CefContextMenuHandler,
                 public CefDialogHandler {
 public:
  using TestClient::TestClient;
  // Always the handler, so every menu the page does not cancel is logged and dismissed here.
  CefRefPtr<CefContextMenuHandler> GetContextMenuHandler() override { return this; }
  // Without take_dialogs the runtime shows its own boxes, which the dialog tests answer through
  // the test controls.
  CefRefPtr<CefJSDialogHandler> GetJSDialogHandler() override {
    return take_dialogs ? this : nullptr;
  }
  // The client takes file dialogs only once an answer is set, which OnFileDialog relies on when it
  // reads that answer.
  CefRefPtr<CefDialogHandler> GetDialogHandler() override {
    return file_dialog_answer ? this : nullptr;
  }

  void OnBeforeContextMenu(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame> frame,
                           CefRefPtr<CefContextMenuParams> params,
                           CefRefPtr<CefMenuModel> model) override {
    // One line per menu holding the point, the URLs, the media type, the editable and edit-state
    // values, the selection and the frame kind. The tests compare it whole or by prefix.
    menus.push_back(std::to_string(params->GetXCoord()) + "," +
                    std::to_string(params->GetYCoord()) +
                    " link=" + params->GetLinkUrl().ToString() +
                    " source=" + params->GetSourceUrl().ToString() +
                    " page=" + params->GetPageUrl().ToString() +
                    " frame=" + params->GetFrameUrl().ToString() +
                    " media=" + std::to_string(params->GetMediaType()) +
                    " editable=" + (params->IsEditable() ? "1" : "0") +
                    " flags=" + std::to_string(params->GetEditStateFlags()) +
                    " selection=" + params->GetSelectionText().ToString() +
                    (frame->IsMain() ? " main" : " sub"));
    // Adds the client's own entry, which the chosen-command test picks and finds last in the shown
    // menu.
    if (own_item) model->AddItem(MENU_ID_USER_FIRST, "Kendi");
  }
  bool OnContextMenuCommand(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>,
                            CefRefPtr<CefContextMenuParams>, int command_id,
                            EventFlags) override {
    commands.push_back(command_id);
    // Claims only its own item. Returning false for the rest leaves the runtime to run them, as
    // select all, copy, paste and back do in the tests.
    return command_id == MENU_ID_USER_FIRST;
  }
  void OnContextMenuDismissed(CefRefPtr<CefBrowser>, CefRefPtr<CefFrame>) override {
    // MenuAt waits on this count to know a menu has closed.
    ++dismissals;
  }

  // Prompts are answered "elden"; confirms are declined and silenced.
  bool OnJSDialog(CefRefPtr<CefBrowser>, const CefString& origin_url, JSDialogType type,
                  const CefString& message, const CefString& default_prompt,
                  CefRefPtr<CefJSDialogCallback> callback, bool& suppress_message) override {
    // The type is logged as a number: the dialog handler test expects 2 for a prompt and 1 for a
    // confirm.
    dialogs.push_back(std::to_string(type) + " " + origin_url.ToString() + " " +
                      message.ToString() + " " + default_prompt.ToString());
    if (type == JSDIALOGTYPE_CONFIRM) {
      // The confirm is declined without a box: the page reads false and the shown native UI count
      // stays the same.
      suppress_message = true;
      return false;
    }
    // Accepting with this text makes it the prompt's return value in the page.
    callback->Continue(true, "elden");
    return true;
  }
  void OnDialogClosed(CefRefPtr<CefBrowser>) override { ++dialogs_closed; }

  bool OnFileDialog(CefRefPtr<CefBrowser>, FileDialogMode mode, const CefString& title,
                    const CefString&, const std::vector<CefString>& filters,
                    const std::vector<CefString>& extensions, const std::vector<CefString>&,
                    CefRefPtr<CefFileDialogCallback> callback) override {
    std::ostringstream text;
    // Logs the mode as a number and the title, then each filter paired with the extension at the
    // same index.
    text << mode << " " << title.ToString() << ":";
    for (size_t i = 0; i < filters.size(); ++i) {
      text << " " << filters[i].ToString() << "=" << extensions[i].ToString();
    }
    file_dialogs.push_back(text.str());
    // Answers with the single configured path without showing a dialog.
    callback->Continue({*file_dialog_answer});
    return true;
  }

  bool own_item = false;
  bool take_dialogs = false;
  // When unset the client declines file dialogs, so the runtime's own chooser is shown.
  std::optional<std::string> file_dialog_answer;
  std::vector<std::string> menus;
  std::vector<int> commands;
  int dismissals = 0;
  std::vector<std::string> dialogs;
  int dialogs_closed = 0;
  std::vector<std::string> file_dialogs;
  IMPLEMENT_REFCOUNTING(UiClient);
};

class NativeUiTest : public EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    // A new client per test, sharing the fixture's log, so every count and list starts empty.
    ui = new UiClient(&log);
  }

  CefRefPtr<CefBrowser> Open(const std::string& path) {
    // Every browser opens at 800 by 600 with this client, so the click coordinates in the tests
    // match the fixture pages' layout.
    CefRefPtr<CefBrowser> browser = OpenBrowser(FixtureUrl(path), CefSize(800, 600), ui);
    EXPECT_TRUE(WaitForLoad(browser));
    return browser;
  }

  // Right-clicks, the menu being dismissed, and waits for the dismissal.
  bool MenuAt(HWND widget, int x, int y, int command_id = 0) {
    // The count before the click lets the wait below detect exactly one more dismissal.
    const int before = ui->dismissals;
    // The answer is queued before the click because the native menu appears during it; with the
    // default 0 the first menu test expects no command to reach the client.
    cef_test::AnswerNextMenu(command_id);
    RightClick(widget, x, y);
    // Returns false if the dismissal does not come within kWaitMs.
    return cef_test::RunUntil([&] { return ui->dismissals == before + 1; }, kWaitMs);
  }

  CefRefPtr<UiClient> ui;
};

TEST_F(NativeUiTest, ARightClickAsksTheHandlerWithWhatIsUnderThePointer) {
  CefRefPtr<CefBrowser> browser = Open("/menus.html");
  HWND widget = browser->GetHost()->GetWindowHandle();
  const std::string page = " page=" + FixtureUrl("/menus.html");
  struct Case {
    int x, y;
    std::string expected;
  };
  const Case cases[] = {
      {30, 28, "30,28 link=" + FixtureUrl("/plain.html") + " source=" + page +
                   " frame= media=0 editable=0 flags=64 selection= main"},
      {40, 80, "40,80 link= source=" + FixtureUrl("/pixel.png") + page +
                   " frame= media=1 editable=0 flags=64 selection= main"},
      // Paste and select all in a field with text.
      {60, 135, "60,135 link= source=" + page + " frame= media=0 editable=1 flags=80 selection= main"},
      {40, 190, "40,190 link= source=" + page + " frame= media=0 editable=0 flags=64 selection= main"},
      // A sub-frame: its own URL, the point in the view.
      {320, 52, "320,52 link= source=" + page + " frame=" + FixtureUrl("/plain.html") +
                    " media=0 editable=0 flags=64 selection= sub"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.expected);
    ui->menus.clear();
    ASSERT_TRUE(MenuAt(widget, test.x, test.y));
    ASSERT_EQ(ui->menus.size(), 1u);
    EXPECT_EQ(ui->menus[0], test.expected);
  }
  // The default items of a page, shown as a native menu.
  const std::vector<cef_test::ShownNativeUi> shown = cef_test::GetShownNativeUi();
  ASSERT_FALSE(shown.empty());
  EXPECT_EQ(shown.back().kind, cef_test::NativeUiKind::kMenu);
  EXPECT_EQ(shown.back().items,
            (std::vector<std::string>{"&Back", "&Forward", "&Reload", "-", "&Print..."}));
  EXPECT_TRUE(ui->commands.empty());
}

TEST_F(NativeUiTest, APageThatCancelsItsMenuAsksNothing) {
  CefRefPtr<CefBrowser> browser = Open("/menus.html");
  HWND widget = browser->GetHost()->GetWindowHandle();
  // No handler call and no dismissal come from this click, so the following menu leaves exactly
  // one line and one dismissal.
  RightClick(widget, 60, 255);  // the page cancels this one
  ASSERT_TRUE(MenuAt(widget, 40, 190));
  ASSERT_EQ(ui->menus.size(), 1u);
  // A starts-with check: the only logged menu is the one at 40,190.
  EXPECT_EQ(ui->menus[0].rfind("40,190 ", 0), 0u) << ui->menus[0];
  EXPECT_EQ(ui->dismissals, 1);
}

TEST_F(NativeUiTest, AChosenCommandIsDone) {
  CefRefPtr<CefBrowser> browser = Open("/menus.html");
  HWND widget = browser->GetHost()->GetWindowHandle();

  // Select all, then copy: the field's text is on the clipboard.
  SetClipboardText(L"önceki");
  ASSERT_TRUE(MenuAt(widget, 60, 135, MENU_ID_SELECT_ALL));
  // The selection is read back from the page before copying, so the copy acts on the whole field.
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "field.selectionStart + ',' + field.selectionEnd") == "\"0,10\""; },
      kWaitMs));
  ASSERT_TRUE(MenuAt(widget, 60, 135, MENU_ID_COPY));
  EXPECT_NE(ui->menus.back().find("flags=124 selection=yazı alanı"), std::string::npos)
      << ui->menus.back();
  // The clipboard is polled until it holds the field's text.
  EXPECT_TRUE(cef_test::RunUntil([] { return ClipboardText() == L"yazı alanı"; }, kWaitMs));

  // Paste replaces the selection with the clipboard's text.
  SetClipboardText(L"yapıştırılan");
  ASSERT_TRUE(MenuAt(widget, 60, 135, MENU_ID_PASTE));
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "field.value") == "\"yapıştırılan\""; }, kWaitMs));
  // All three commands passed through the client, which returned false, so the runtime ran them.
  EXPECT_EQ(ui->commands, (std::vector<int>{MENU_ID_SELECT_ALL, MENU_ID_COPY, MENU_ID_PASTE}));

  // The client's own item is its own to run.
  ui->own_item = true;
  ASSERT_TRUE(MenuAt(widget, 40, 190, MENU_ID_USER_FIRST));
  EXPECT_EQ(ui->commands.back(), MENU_ID_USER_FIRST);
  EXPECT_EQ(cef_test::GetShownNativeUi().back().items.back(), "Kendi");

  // Back goes back.
  ui->own_item = false;
  browser->GetMainFrame()->LoadURL(FixtureUrl("/plain.html"));
  // Loading another page gives the browser history; waiting until loading stops makes the back
  // command act on a settled page.
  ASSERT_TRUE(cef_test::RunUntil([&] { return browser->CanGoBack() && !browser->IsLoading(); },
                                 kWaitMs));
  // Only log entries written after this point count as the back navigation's address change.
  const size_t before = log.size();
  ASSERT_TRUE(MenuAt(widget, 100, 30, MENU_ID_BACK));
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        return std::find(log.begin() + before, log.end(),
                         "OnAddressChange " + views_test::Tag(browser) + " " +
                             FixtureUrl("/menus.html")) != log.end();
      },
      kWaitMs));
}

TEST_F(NativeUiTest, ThePageHearsWhatTheUserAnswersItsDialogs) {
  CefRefPtr<CefBrowser> browser = Open("/plain.html");
  const std::string origin = FixtureUrl("");
  struct Case {
    std::string script;
    std::function<void()> answer;
    std::string result;
    std::string title;
    std::string text;
  };
  const Case cases[] = {
      {"String(alert('Uyarı'))", [] { cef_test::AnswerNextMessageBox(true); }, "\"undefined\"",
       "JavaScript Alert - " + origin, "Uyarı"},
      {"confirm('Emin misiniz?')", [] { cef_test::AnswerNextMessageBox(true); }, "true",
       "JavaScript Confirm - " + origin, "Emin misiniz?"},
      {"confirm('Emin misiniz?')", [] { cef_test::AnswerNextMessageBox(false); }, "false",
       "JavaScript Confirm - " + origin, "Emin misiniz?"},
      {"prompt('Adınız?', 'varsayılan')", [] { cef_test::AnswerNextInputBox("Ayşe"); },
       "\"Ayşe\"", "JavaScript Prompt - " + origin, "Adınız?"},
      {"prompt('Adınız?', 'varsayılan')", [] { cef_test::AnswerNextInputBox(std::nullopt); },
       "null", "JavaScript Prompt - " + origin, "Adınız?"},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.script + " -> " + test.result);
    // The answer is queued before Evaluate because the box appears while the script runs. A prompt
    // answered with nullopt returns null, and an alert's undefined is stringified to be seen as a
    // string.
    test.answer();
    EXPECT_EQ(Evaluate(browser, test.script), test.result);
    const std::vector<cef_test::ShownNativeUi> shown = cef_test::GetShownNativeUi();
    ASSERT_FALSE(shown.empty());
    // The runtime's box is titled by dialog kind and the page's origin, and its text is the
    // script's message.
    EXPECT_EQ(shown.back().title, test.title);
    EXPECT_EQ(shown.back().text, test.text);
  }
}

TEST_F(NativeUiTest, ALeavePromptKeepsThePageUnlessTheUserAgrees) {
  CefRefPtr<CefBrowser> browser = Open("/leave.html");
  HWND widget = browser->GetHost()->GetWindowHandle();
  // Shown before the click, so the wait below catches exactly one new box.
  const size_t shown = cef_test::GetShownNativeUi().size();
  cef_test::AnswerNextMessageBox(false);
  Click(widget, 30, 28);
  ASSERT_TRUE(cef_test::RunUntil(
      [&] { return cef_test::GetShownNativeUi().size() == shown + 1; }, kWaitMs));
  const cef_test::ShownNativeUi box = cef_test::GetShownNativeUi().back();
  EXPECT_EQ(box.title, "JavaScript Confirm - " + FixtureUrl(""));
  EXPECT_EQ(box.text, "Is it OK to leave this page?");
  // The page runs again once its prompt is answered, and has stayed.
  EXPECT_EQ(Evaluate(browser, "location.pathname"), "\"/leave.html\"");

  // Agreeing lets the navigation go ahead, seen as an address change to the plain page in the log.
  cef_test::AnswerNextMessageBox(true);
  Click(widget, 30, 28);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        return LogHas(log, "OnAddressChange " + views_test::Tag(browser) + " " +
                               FixtureUrl("/plain.html"));
      },
      kWaitMs));
}

TEST_F(NativeUiTest, AClientsDialogHandlerAnswersInsteadOfTheBoxes) {
  // Set before opening, so the client answers the page's dialogs and no native box appears.
  ui->take_dialogs = true;
  CefRefPtr<CefBrowser> browser = Open("/plain.html");
  const size_t shown = cef_test::GetShownNativeUi().size();
  EXPECT_EQ(Evaluate(browser, "prompt('Adınız?', 'varsayılan')"), "\"elden\"");
  EXPECT_EQ(Evaluate(browser, "confirm('Emin misiniz?')"), "false");
  EXPECT_EQ(ui->dialogs, (std::vector<std::string>{
                             "2 " + FixtureUrl("/plain.html") + " Adınız? varsayılan",
                             "1 " + FixtureUrl("/plain.html") + " Emin misiniz? "}));
  // One close per dialog, including the confirm that was declined without a box.
  EXPECT_EQ(ui->dialogs_closed, 2);
  EXPECT_EQ(cef_test::GetShownNativeUi().size(), shown);
}

TEST_F(NativeUiTest, FilesChosenReachThePage) {
  CefRefPtr<CefBrowser> browser = Open("/choosers.html");
  HWND widget = browser->GetHost()->GetWindowHandle();

  // Each click opens the page's chooser at that point; the queued answer becomes the chosen files.
  cef_test::AnswerNextFileDialog({FixturePath("plain.html")});
  Click(widget, 60, 35);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "one.files.length && one.files[0].name") == "\"plain.html\""; },
      kWaitMs));

  cef_test::AnswerNextFileDialog({FixturePath("plain.html"), FixturePath("input.html")});
  Click(widget, 60, 95);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] {
        // Names are sorted so the check does not depend on the order the files arrive in.
        return Evaluate(browser, "[...many.files].map((file) => file.name).sort().join()") ==
               "\"input.html,plain.html\"";
      },
      kWaitMs));

  // A client's dialog handler answers instead of the dialog.
  ui->file_dialog_answer = FixturePath("colour.html");
  Click(widget, 60, 35);
  EXPECT_TRUE(cef_test::RunUntil(
      [&] { return Evaluate(browser, "one.files[0].name") == "\"colour.html\""; }, kWaitMs));
  // Only this third chooser reached the client, because the first two were answered by the native
  // dialog.
  ASSERT_EQ(ui->file_dialogs.size(), 1u);
  // A starts-with check on the mode, the empty title and the first filter pairs.
  EXPECT_EQ(ui->file_dialogs[0].rfind("0 : .html=.html text/plain=", 0), 0u) << ui->file_dialogs[0];
}

class DialogCallback : public CefRunFileDialogCallback {
 public:
  // Sets paths even when none were chosen, so an empty choice can be told from a dialog not yet
  // dismissed.
  void OnFileDialogDismissed(const std::vector<CefString>& file_paths) override {
    paths.emplace();
    for (const CefString& path : file_paths) paths->push_back(path.ToString());
  }
  std::optional<std::vector<std::string>> paths;
  IMPLEMENT_REFCOUNTING(DialogCallback);
};

TEST_F(NativeUiTest, RunFileDialogOpensTheSystemsDialog) {
  CefRefPtr<CefBrowser> browser = Open("/plain.html");
  struct Case {
    std::vector<std::string> chosen;
  };
  // The second case chooses nothing and expects an empty list rather than no answer.
  const Case cases[] = {{{FixturePath("plain.html")}}, {{}}};
  for (const Case& test : cases) {
    CefRefPtr<DialogCallback> callback = new DialogCallback();
    cef_test::AnswerNextFileDialog(test.chosen);
    browser->GetHost()->RunFileDialog(FILE_DIALOG_OPEN, "Profil fotoğrafı seç", "",
                                      {"Images|.png;.jpg"}, callback);
    ASSERT_TRUE(cef_test::RunUntil([&] { return callback->paths.has_value(); }, kWaitMs));
    EXPECT_EQ(*callback->paths, test.chosen);
    // The title passed to RunFileDialog becomes the shown dialog's title.
    EXPECT_EQ(cef_test::GetShownNativeUi().back().title, "Profil fotoğrafı seç");
  }
}

}  // namespace
