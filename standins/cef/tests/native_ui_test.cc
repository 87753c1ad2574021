// The runtime's native UI (menus, message and input boxes, file dialogs)
// answered through the test controls, and the parts they are made of.

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "include/test/cef_test_browser.h"
#include "include/test/cef_test_control.h"
#include "include/test/cef_test_handlers.h"
#include "include/test/cef_test_native_ui.h"
#include "src/accept_filters.h"
#include "src/native_dialogs.h"
#include "src/native_file_dialog.h"
#include "src/native_menu.h"
#include "src/remote_native_ui_controls.h"
#include "src/remote_test_controls.h"
#include "tests/runtime_fixture.h"

namespace {

// Each text in the table goes through ParseNativeUiControl. A text is taken only when all of it
// fits one answer form. An empty or non-numeric menu id, an unknown message-box word, a missing
// input-box verb, a command name with an extra letter and an unrelated control all give no answer.
TEST(NativeUiControlParseTest, TakesOnlyWholeAnswers) {
  using native_ui::Kind;
  // Rows that are not taken fill in only text and taken. Their other fields stay value-initialised
  // and are never compared.
  struct Case {
    std::string text;
    bool taken;
    Kind kind;
    bool accept;
    int command_id;
    std::wstring typed;
    std::vector<std::wstring> paths;
  };
  // The rows show these rules. A menu answer of 0 comes back with accept false. An input box's
  // text is everything after "ok ", so spaces inside it stay. A file dialog's paths follow the
  // command one per line, and a bare command with no paths is a cancel.
  const std::vector<Case> cases = {
      {"answer-menu 113", true, Kind::kMenu, true, 113, L"", {}},
      {"answer-menu 0", true, Kind::kMenu, false, 0, L"", {}},
      {"answer-menu ", false},
      {"answer-menu 11x", false},
      {"answer-message-box ok", true, Kind::kMessageBox, true, 0, L"", {}},
      {"answer-message-box cancel", true, Kind::kMessageBox, false, 0, L"", {}},
      {"answer-message-box yes", false},
      {"answer-input-box ok Ayşe Yılmaz", true, Kind::kInputBox, true, 0, L"Ayşe Yılmaz", {}},
      {"answer-input-box ok ", true, Kind::kInputBox, true, 0, L"", {}},
      {"answer-input-box cancel", true, Kind::kInputBox, false, 0, L"", {}},
      {"answer-input-box", false},
      {"answer-file-dialog\nZ:\\tmp\\a b.txt\nZ:\\tmp\\c.txt", true, Kind::kFileDialog, true, 0,
       L"", {L"Z:\\tmp\\a b.txt", L"Z:\\tmp\\c.txt"}},
      {"answer-file-dialog", true, Kind::kFileDialog, false, 0, L"", {}},
      {"answer-file-dialogs\nZ:\\a", false},
      {"permission-prompt https://a.test/ 256", false},
  };
  for (const Case& test : cases) {
    SCOPED_TRACE(test.text);
    const std::optional<native_ui::Answer> answer = ParseNativeUiControl(test.text);
    ASSERT_EQ(answer.has_value(), test.taken);
    // The ASSERT above has already stopped the loop if presence differs, so only taken answers
    // reach the field checks.
    if (!answer) continue;
    EXPECT_EQ(answer->kind, test.kind);
    EXPECT_EQ(answer->accept, test.accept);
    EXPECT_EQ(answer->command_id, test.command_id);
    EXPECT_EQ(answer->text, test.typed);
    EXPECT_EQ(answer->paths, test.paths);
  }
}

TEST(AcceptFilterTest, ReadsDescriptionsExtensionsAndTypes) {
  const AcceptFilter described = ParseAcceptFilter(L"Images|.png; .JPG;.jpeg");
  EXPECT_EQ(described.description, L"Images");
  EXPECT_EQ(described.extensions, (std::vector<std::wstring>{L".png", L".jpg", L".jpeg"}));
  EXPECT_EQ(PatternOf(described), L"*.png;*.jpg;*.jpeg");
  const AcceptFilter bare = ParseAcceptFilter(L" .PDF ");
  EXPECT_EQ(bare.description, L"");
  EXPECT_EQ(bare.extensions, std::vector<std::wstring>{L".pdf"});
  const AcceptFilter typed = ParseAcceptFilter(L"image/png;text/html");
  EXPECT_EQ(typed.extensions, (std::vector<std::wstring>{L".png", L".html", L".htm"}));
  const AcceptFilter kind = ParseAcceptFilter(L"image/*");
  EXPECT_NE(std::find(kind.extensions.begin(), kind.extensions.end(), L".png"),
            kind.extensions.end());
  EXPECT_EQ(std::find(kind.extensions.begin(), kind.extensions.end(), L".html"),
            kind.extensions.end());
  EXPECT_TRUE(ParseAcceptFilter(L"nothing").extensions.empty());
}

// Each test gets a visible top-level STATIC window as the owner for menus and boxes. It is made
// after the runtime is set up and destroyed before the runtime is torn down.
class NativeUiTest : public RuntimeTest {
 protected:
  void SetUp() override {
    RuntimeTest::SetUp();
    owner_ = CreateWindowExW(0, L"STATIC", L"sahip", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 0, 0, 400,
                             300, nullptr, nullptr, nullptr, nullptr);
    ASSERT_TRUE(owner_);
  }
  void TearDown() override {
    DestroyWindow(owner_);
    RuntimeTest::TearDown();
  }

  // Returns the newest record of shown native UI. With no records it returns a default-constructed
  // value, so a field check fails instead of reading past the end.
  cef_test::ShownNativeUi LastShown() {
    const std::vector<cef_test::ShownNativeUi> shown = cef_test::GetShownNativeUi();
    return shown.empty() ? cef_test::ShownNativeUi{} : shown.back();
  }

  HWND owner_ = nullptr;
};

// The model holds an enabled item, a disabled item, a separator, a hidden item and a last enabled
// item. The shown list leaves out the hidden item and shows the separator as "-".
TEST_F(NativeUiTest, AMenuShowsTheModelAndGivesTheChosenCommand) {
  CefRefPtr<CefMenuModel> model = cef_test::CreateMenuModel();
  model->AddItem(10, "Bir");
  model->AddItem(11, "Kapalı");
  model->SetEnabled(11, false);
  model->AddSeparator();
  model->AddItem(12, "Gizli");
  model->SetVisible(12, false);
  model->AddItem(13, "Üç");
  struct Case {
    int answer;
    int result;
  };
  // A disabled item cannot be chosen: the menu is dismissed.
  for (const Case& test : {Case{13, 13}, Case{10, 10}, Case{11, 0}, Case{0, 0}, Case{12, 0}}) {
    SCOPED_TRACE(test.answer);
    cef_test::AnswerNextMenu(test.answer);
    // The answer is queued just before each RunNativeMenu call. Only a visible, enabled id comes
    // back: the hidden 12 and the answer 0 give 0 just as the disabled 11 does. The shown items
    // are the same every time.
    EXPECT_EQ(RunNativeMenu(owner_, POINT{50, 50}, model), test.result);
    EXPECT_EQ(LastShown().items, (std::vector<std::string>{"Bir", "Kapalı", "-", "Üç"}));
  }
}

// Each answer is given just before the Show call it answers. A message box gives true for ok and
// false for cancel. An input box gives the queued text in place of its default, or nullopt when
// std::nullopt was queued.
TEST_F(NativeUiTest, BoxesGiveTheUsersAnswer) {
  cef_test::AnswerNextMessageBox(true);
  EXPECT_TRUE(ShowMessageBox(owner_, L"Başlık", L"Soru?", true));
  EXPECT_EQ(LastShown().kind, cef_test::NativeUiKind::kMessageBox);
  EXPECT_EQ(LastShown().title, "Başlık");
  EXPECT_EQ(LastShown().text, "Soru?");
  cef_test::AnswerNextMessageBox(false);
  EXPECT_FALSE(ShowMessageBox(owner_, L"Başlık", L"Soru?", true));

  cef_test::AnswerNextInputBox("yazılan");
  EXPECT_EQ(ShowInputBox(owner_, L"Başlık", L"Ad?", L"varsayılan"), L"yazılan");
  EXPECT_EQ(LastShown().kind, cef_test::NativeUiKind::kInputBox);
  cef_test::AnswerNextInputBox(std::nullopt);
  EXPECT_EQ(ShowInputBox(owner_, L"Başlık", L"Ad?", L"varsayılan"), std::nullopt);
}

// The files are real ones in a temporary folder named after the process id, and the folder is
// removed at the end. Answers go in as UTF-8 and come back as the wide paths in the order given.
// The name with a space checks that paths are not split on spaces, and an empty answer gives no
// paths.
TEST_F(NativeUiTest, TheFileDialogGivesTheChosenFiles) {
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tavrin-native-ui-" + std::to_string(GetCurrentProcessId()));
  std::filesystem::create_directories(folder);
  for (const char* name : {"bir.txt", "iki dosya.txt"}) std::ofstream(folder / name) << name;
  const std::wstring one = (folder / "bir.txt").wstring();
  const std::wstring two = (folder / "iki dosya.txt").wstring();
  // Converts a wide path to the UTF-8 form that the file-dialog answer takes.
  auto utf8 = [](const std::wstring& text) { return CefString(text).ToString(); };

  cef_test::AnswerNextFileDialog({utf8(one)});
  EXPECT_EQ(ShowFileDialog(owner_, FILE_DIALOG_OPEN, L"Seç", L"", {}),
            std::vector<std::wstring>{one});
  EXPECT_EQ(LastShown().title, "Seç");
  cef_test::AnswerNextFileDialog({utf8(one), utf8(two)});
  // The dialog is given a filter for .txt, and both answered .txt paths come back unchanged.
  EXPECT_EQ(ShowFileDialog(owner_, FILE_DIALOG_OPEN_MULTIPLE, L"", L"",
                           {ParseAcceptFilter(L"Metin|.txt")}),
            (std::vector<std::wstring>{one, two}));
  cef_test::AnswerNextFileDialog({});
  EXPECT_TRUE(ShowFileDialog(owner_, FILE_DIALOG_OPEN, L"", L"", {}).empty());
  std::filesystem::remove_all(folder);
}

}  // namespace
